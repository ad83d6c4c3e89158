/*
 * Gives the configuration tests a known starting point and the means to look at files and
 * processes. Before the first test the built-in values of both collections are copied, and the
 * fixture puts them back before and after each test, which gets a temporary folder of its own. The
 * command line lives in static storage that myargv points into. Code that must run as another
 * user, or whose standard error is wanted, goes through a forked child that hands back its exit
 * status and that text.
 */
#include "config_test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <variant>

#include "config_save.h"
#include "config_loaded.h"
#include "configfile.h"
#include "m_argv.h"

namespace {

using Value = std::variant<int, float, std::optional<std::string>>;

struct Snapshot {
  std::vector<Value> main_values;
  std::vector<Value> extra_values;
};

Snapshot& BuiltIns() {
  static Snapshot snapshot;
  return snapshot;
}

std::vector<Value> Capture(const default_collection_t& collection) {
  std::vector<Value> values;
  for (int i = 0; i < collection.numdefaults; ++i) {
    const default_t& d = collection.defaults[i];
    switch (d.type) {
      case DEFAULT_STRING:
        values.emplace_back(*static_cast<std::optional<std::string>*>(d.location));
        break;
      case DEFAULT_FLOAT:
        values.emplace_back(*static_cast<float*>(d.location));
        break;
      default:
        values.emplace_back(*static_cast<int*>(d.location));
        break;
    }
  }
  return values;
}

// Needs the values Capture took from the same collection, since they pair up by index and std::get
// throws on another type. The two number fields are cleared as well, or what a load left there
// would outlive the test.
void Restore(default_collection_t& collection, const std::vector<Value>& values) {
  for (int i = 0; i < collection.numdefaults; ++i) {
    default_t& d = collection.defaults[i];
    d.untranslated = 0;
    d.original_translated = 0;
    switch (d.type) {
      case DEFAULT_STRING:
        *static_cast<std::optional<std::string>*>(d.location) = std::get<std::optional<std::string>>(values[i]);
        break;
      case DEFAULT_FLOAT:
        *static_cast<float*>(d.location) = std::get<float>(values[i]);
        break;
      default:
        *static_cast<int*>(d.location) = std::get<int>(values[i]);
        break;
    }
  }
  collection.filename.reset();
}

// Takes the snapshot before the first test changes anything.
class BuiltInSnapshotEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    BuiltIns().main_values = Capture(brask_defaults);
    BuiltIns().extra_values = Capture(extra_defaults);
  }
};

const auto* const kSnapshotEnvironment = ::testing::AddGlobalTestEnvironment(new BuiltInSnapshotEnvironment);

std::vector<std::string>& CommandLineStrings() {
  static std::vector<std::string> strings;
  return strings;
}

std::vector<char*>& CommandLinePointers() {
  static std::vector<char*> pointers;
  return pointers;
}

}  // namespace

void RestoreBuiltInConfig() {
  Restore(brask_defaults, BuiltIns().main_values);
  Restore(extra_defaults, BuiltIns().extra_values);
  configdir.clear();
  SetCommandLine({});
  // Nothing is remembered of a load of an earlier test, nor held.
  ForgetLoadedFiles();
  EndConfigChange();
}

void SetCommandLine(std::initializer_list<std::string> args) {
  auto& strings = CommandLineStrings();
  strings.assign({"quelix-setup"});
  strings.insert(strings.end(), args.begin(), args.end());
  auto& pointers = CommandLinePointers();
  pointers.clear();
  // The pointers are taken once strings has its final size, because a growing vector moves its
  // strings. They hold until the next call.
  for (std::string& s : strings) pointers.push_back(s.data());
  // argv ends with a null that myargc does not count: with no arguments given, myargc is 1.
  pointers.push_back(nullptr);
  myargc = static_cast<int32_t>(strings.size());
  myargv = pointers.data();
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TestDataPath(const std::string& name) { return std::string(QUELIX_TEST_DATA_DIR) + "/" + name; }

int RunInChild(const std::function<int()>& body, std::string* child_stderr, bool unprivileged,
               const std::vector<gid_t>& groups) {
  char err_template[] = "/tmp/quelix-test-stderr-XXXXXX";
  const int err_fd = mkstemp(err_template);
  if (err_fd < 0) return -1;
  // Text still buffered would be copied by the fork and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err_fd, STDERR_FILENO);
    if (unprivileged && geteuid() == 0) {
      // Groups first and the user last: after setuid the process may no longer change its groups.
      // If a step fails, 99 comes back and the body is not run.
      if (setgroups(groups.size(), groups.data()) != 0 || setgid(65534) != 0 ||
          setuid(65534) != 0) {
        _exit(99);
      }
    }
    const int code = body();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors, which are the test process's to run.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(err_fd);
  if (child_stderr != nullptr) *child_stderr = ReadFileBytes(err_template);
  unlink(err_template);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by a signal answers 128 plus its number, so 139 for signal 11.
  return 128 + WTERMSIG(status);
}

void ConfigTest::SetUp() {
  RestoreBuiltInConfig();
  char tmpl[] = "/tmp/quelix-config-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
}

void ConfigTest::TearDown() {
  std::error_code ignored;
  // A test may have taken the write bit from dir_, which could keep its contents from being
  // removed. Errors are ignored, so that the clean-up goes on to the restore.
  std::filesystem::permissions(dir_, std::filesystem::perms::all, ignored);
  std::filesystem::remove_all(dir_, ignored);
  RestoreBuiltInConfig();
}
