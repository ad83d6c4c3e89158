// Fuzz target for the configuration reader: any bytes, read as the main file and as the extra
// file over the built-in values, must write files that read back to the very same files. A
// difference, or any report of the sanitizers, is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config_text.h"
#include "configfile.h"

namespace {

// Every variable of a collection, as it was when the snapshot was taken.
class CollectionSnapshot {
 public:
  explicit CollectionSnapshot(default_collection_t& collection) : collection_(collection) {
    for (int32_t i = 0; i < collection.numdefaults; ++i) {
      const default_t& d = collection.defaults[i];
      switch (d.type) {
        case DEFAULT_STRING:
          values_.emplace_back(*static_cast<std::optional<std::string>*>(d.location));
          break;
        case DEFAULT_FLOAT:
          values_.emplace_back(*static_cast<float*>(d.location));
          break;
        default:
          values_.emplace_back(*static_cast<int*>(d.location));
          break;
      }
    }
  }

  void Restore() const {
    for (int32_t i = 0; i < collection_.numdefaults; ++i) {
      default_t& d = collection_.defaults[i];
      d.untranslated = 0;
      d.original_translated = 0;
      const Value& value = values_[static_cast<std::size_t>(i)];
      switch (d.type) {
        case DEFAULT_STRING: {
          auto& live = *static_cast<std::optional<std::string>*>(d.location);
          const auto& built_in = std::get<std::optional<std::string>>(value);
          // A copy keeps the live string's heap buffer, which a built-in value short enough to
          // sit inside the string itself never had: that buffer goes, so the run keeps nothing.
          if (live && live->capacity() > kInlineCapacity && (!built_in || built_in->size() <= kInlineCapacity)) {
            live.reset();
          }
          live = built_in;
          break;
        }
        case DEFAULT_FLOAT:
          *static_cast<float*>(d.location) = std::get<float>(value);
          break;
        default:
          *static_cast<int*>(d.location) = std::get<int>(value);
          break;
      }
    }
  }

 private:
  using Value = std::variant<int, float, std::optional<std::string>>;
  inline static const std::size_t kInlineCapacity = std::string().capacity();
  default_collection_t& collection_;
  std::vector<Value> values_;
};

struct Saved {
  std::string main;
  std::string extra;
};

// Every run starts from the built-in values and leaves them as it found them: a string that a
// run leaves longer than it was would count as memory the run kept, and libFuzzer runs each such
// input again under the leak checker.
Saved LoadAndSave(const CollectionSnapshot& main_built_ins, const CollectionSnapshot& extra_built_ins,
                  std::string_view main_text, std::string_view extra_text) {
  ParseCollection(brask_defaults, main_text);
  ParseCollection(extra_defaults, extra_text);
  Saved saved{FormatCollection(brask_defaults), FormatCollection(extra_defaults)};
  main_built_ins.Restore();
  extra_built_ins.Restore();
  return saved;
}

void ReportDifference(const char* which, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "the %s file does not read back to itself\n--- first save\n%s--- second save\n%s", which,
               first.c_str(), second.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const CollectionSnapshot main_built_ins(brask_defaults);
  static const CollectionSnapshot extra_built_ins(extra_defaults);
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const Saved first = LoadAndSave(main_built_ins, extra_built_ins, input, input);
  const Saved second = LoadAndSave(main_built_ins, extra_built_ins, first.main, first.extra);
  if (second.main != first.main) ReportDifference("main", first.main, second.main);
  if (second.extra != first.extra) ReportDifference("extra", first.extra, second.extra);
  if (second.main != first.main || second.extra != first.extra) std::abort();
  return 0;
}
