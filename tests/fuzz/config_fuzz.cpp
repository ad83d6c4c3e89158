// Fuzz target for the configuration reader: any bytes, read as the main file and as the extra
// file over the built-in values, must write files that read back to the very same files. A
// difference, or any report of the sanitizers, is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config_text.h"
#include "configfile.h"

namespace {

// Every variable of a collection, as it was when the snapshot was taken, kept by type so that
// putting them back is a plain copy per variable.
class CollectionSnapshot {
 public:
  explicit CollectionSnapshot(default_collection_t& collection) {
    for (int32_t i = 0; i < collection.numdefaults; ++i) {
      const default_t& d = collection.defaults[i];
      switch (d.type) {
        case DEFAULT_STRING: {
          auto* location = static_cast<std::optional<std::string>*>(d.location);
          strings_.push_back({location, *location});
          break;
        }
        case DEFAULT_FLOAT: {
          auto* location = static_cast<float*>(d.location);
          floats_.push_back({location, *location});
          break;
        }
        default: {
          if (d.type == DEFAULT_KEY) keys_.push_back(&collection.defaults[i]);
          auto* location = static_cast<int*>(d.location);
          ints_.push_back({location, *location});
          break;
        }
      }
    }
  }

  void Restore() const {
    for (default_t* const key : keys_) {
      key->untranslated = 0;
      key->original_translated = 0;
    }
    for (const auto& [location, value] : ints_) *location = value;
    for (const auto& [location, value] : floats_) *location = value;
    for (const auto& [location, built_in] : strings_) {
      // A copy keeps the live string's heap buffer, which a built-in value short enough to sit
      // inside the string itself never had: that buffer goes, so the run keeps nothing.
      if (*location && (*location)->capacity() > kInlineCapacity && (!built_in || built_in->size() <= kInlineCapacity)) {
        location->reset();
      }
      *location = built_in;
    }
  }

 private:
  template <typename T>
  struct Saved {
    T* location;
    T value;
  };
  inline static const std::size_t kInlineCapacity = std::string().capacity();

  std::vector<default_t*> keys_;  // the entries that remember what the file said
  std::vector<Saved<int>> ints_;
  std::vector<Saved<float>> floats_;
  std::vector<Saved<std::optional<std::string>>> strings_;
};

struct Texts {
  std::string main;
  std::string extra;
};

// Every run starts from the built-in values and leaves them as it found them: a string that a
// run leaves longer than it was would count as memory the run kept, and libFuzzer runs each such
// input again under the leak checker. The texts are written into buffers that every run reuses.
void LoadAndSave(const CollectionSnapshot& main_built_ins, const CollectionSnapshot& extra_built_ins,
                 std::string_view main_text, std::string_view extra_text, Texts& saved) {
  ParseCollection(brask_defaults, main_text);
  ParseCollection(extra_defaults, extra_text);
  FormatCollection(brask_defaults, saved.main);
  FormatCollection(extra_defaults, saved.extra);
  main_built_ins.Restore();
  extra_built_ins.Restore();
}

void ReportDifference(const char* which, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "the %s file does not read back to itself\n--- first save\n%s--- second save\n%s", which,
               first.c_str(), second.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const CollectionSnapshot main_built_ins(brask_defaults);
  static const CollectionSnapshot extra_built_ins(extra_defaults);
  static Texts first;
  static Texts second;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  LoadAndSave(main_built_ins, extra_built_ins, input, input, first);
  LoadAndSave(main_built_ins, extra_built_ins, first.main, first.extra, second);
  if (second.main != first.main) ReportDifference("main", first.main, second.main);
  if (second.extra != first.extra) ReportDifference("extra", first.extra, second.extra);
  if (second.main != first.main || second.extra != first.extra) std::abort();
  return 0;
}
