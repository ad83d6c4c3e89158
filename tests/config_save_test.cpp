// The store's one save of both files, and its loading, as a unit: when either file cannot be
// saved, neither changes; the store answers what failed and why, and prints nothing.

#include "config_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config_io.h"
#include "config_test_support.h"
#include "config_text.h"
#include "configfile.h"

namespace fs = std::filesystem;

namespace {

// Sorted because a directory iterator promises no order; the tests compare the whole list to see
// that no temporary file is left.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ConfigSaveTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    main_ = dir_ / "default.cfg";
    extra_ = dir_ / "qlx-brask.cfg";
    // The folder in this path is never made, so a save to it fails with "No such file or
    // directory".
    missing_ = dir_ / "no-such-folder" / "qlx-brask.cfg";
    sfxVolume = 3;  // so that a saved file differs from any file written here by hand
  }

  // In the test's own folder, which SetUp makes.
  fs::path main_, extra_, missing_;

  // What the save prints: it must be nothing.
  config_save_t QuietSave(const fs::path& main, const fs::path& extra) {
    // Both streams are caught around the save alone. Its failures come back in the result, and the
    // tests read them there.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const config_save_t save = SaveConfigFilesTo(main.string(), extra.string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return save;
  }
};

TEST_F(ConfigSaveTest, BothFilesAreSavedWhole) {
  const config_save_t save = QuietSave(main_, extra_);
  EXPECT_TRUE(save.saved());
  EXPECT_EQ(ReadFileBytes(main_), FormatCollection(brask_defaults));
  EXPECT_EQ(ReadFileBytes(extra_), FormatCollection(extra_defaults));
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"default.cfg", "qlx-brask.cfg"}));
}

// The main file has three states to return to: with text, empty, and not there. An empty file must
// come back as an empty file and a missing one must not be left behind, so content alone does not
// tell the two apart.
TEST_F(ConfigSaveTest, AFailedExtraFileLeavesTheMainFileAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> main_before;  // none: no main file
  };
  const Case cases[] = {{"a main file of the user's", "sfx_volume 2\nmy own line\n"},
                        {"an empty main file", ""},
                        {"no main file", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(main_);
    if (c.main_before) WriteFileBytes(main_, *c.main_before);
    const config_save_t save = QuietSave(main_, missing_);
    // An assertion, since failures[0] is read next.
    ASSERT_EQ(save.failures.size(), 1u);
    EXPECT_EQ(save.failures[0].path, missing_.string());
    EXPECT_EQ(FailureLine(save.failures[0]), "Failed to save " + missing_.string() + ": No such file or directory");
    if (c.main_before) {
      EXPECT_EQ(ReadFileBytes(main_), *c.main_before);
      EXPECT_EQ(Entries(dir_), std::vector<std::string>{"default.cfg"});
    } else {
      EXPECT_FALSE(fs::exists(main_));
      EXPECT_TRUE(Entries(dir_).empty());
    }
  }
}

TEST_F(ConfigSaveTest, AFailedMainFileLeavesTheExtraFileAsItWas) {
  fs::create_directory(main_);  // a folder where the main file should be
  // An extra file that was there keeps its text, and one that was not there must not appear,
  // although its own save could have worked.
  for (const bool extra_existed : {true, false}) {
    SCOPED_TRACE(extra_existed);
    fs::remove(extra_);
    if (extra_existed) WriteFileBytes(extra_, "player_name \"Ann\"\n");
    const config_save_t save = QuietSave(main_, extra_);
    ASSERT_EQ(save.failures.size(), 1u);
    EXPECT_EQ(FailureLine(save.failures[0]), "Failed to save " + main_.string() + ": Is a directory");
    EXPECT_EQ(fs::exists(extra_), extra_existed);
    if (extra_existed) {
      EXPECT_EQ(ReadFileBytes(extra_), "player_name \"Ann\"\n");
    }
    EXPECT_TRUE(fs::is_directory(main_));
  }
}

TEST_F(ConfigSaveTest, AMainFileThatCouldNotBePutBackIsWrittenSecond) {
  // A main file too large to read back cannot be put back as it was: the extra file goes
  // first, and when it fails the main file is never touched.
  {
    std::FILE* f = std::fopen(main_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // One byte over the limit is enough to make the file too large to read back. resize_file needs
  // an existing file, hence the empty one made above.
  fs::resize_file(main_, kMaxConfigFileSize + 1);
  const config_save_t failed = QuietSave(main_, missing_);
  ASSERT_EQ(failed.failures.size(), 1u);
  EXPECT_EQ(failed.failures[0].path, missing_.string());
  // The size is the sign here: a main file written by the save would have the length of the
  // formatted settings.
  EXPECT_EQ(fs::file_size(main_), kMaxConfigFileSize + 1);

  // With the extra file savable, both are saved.
  const config_save_t saved = QuietSave(main_, extra_);
  EXPECT_TRUE(saved.saved());
  EXPECT_EQ(ReadFileBytes(main_), FormatCollection(brask_defaults));
  EXPECT_EQ(ReadFileBytes(extra_), FormatCollection(extra_defaults));
}

// The inode number is what tells: a save that replaced the file by the same bytes would change it,
// while the content would look the same.
TEST_F(ConfigSaveTest, AFileThatHoldsItsNewTextAlreadyIsLeftAsItIs) {
  WriteFileBytes(main_, FormatCollection(brask_defaults));
  WriteFileBytes(extra_, "player_name \"Ann\"\n");
  struct stat before {};
  ASSERT_EQ(stat(main_.c_str(), &before), 0);
  EXPECT_TRUE(QuietSave(main_, extra_).saved());
  struct stat after {};
  ASSERT_EQ(stat(main_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced: a save replaces a file by a new one
  EXPECT_EQ(ReadFileBytes(main_), FormatCollection(brask_defaults));
  EXPECT_EQ(ReadFileBytes(extra_), FormatCollection(extra_defaults));

  // Nor is it put back, or removed, when the other file fails.
  fs::remove(main_);
  WriteFileBytes(main_, FormatCollection(brask_defaults));
  // The file was removed and made again, so its number has to be read afresh before the second
  // comparison.
  ASSERT_EQ(stat(main_.c_str(), &before), 0);
  EXPECT_FALSE(QuietSave(main_, missing_).saved());
  ASSERT_EQ(stat(main_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// SaveConfigFiles takes each path from the filename of its collection, while SaveCollectionFile
// writes to the path it is given, whatever that filename is, and answers 0 for success.
TEST_F(ConfigSaveTest, TheSaveOfTheCollectionsGoesToTheirOwnFiles) {
  brask_defaults.filename = main_.string();
  extra_defaults.filename = missing_.string();
  WriteFileBytes(main_, "kept\n");
  const config_save_t failed = SaveConfigFiles();
  ASSERT_FALSE(failed.saved());
  EXPECT_EQ(ReadFileBytes(main_), "kept\n");
  extra_defaults.filename = extra_.string();
  EXPECT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(extra_), FormatCollection(extra_defaults));
  EXPECT_EQ(SaveCollectionFile(brask_defaults, (dir_ / "other.cfg").string()), 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "other.cfg"), FormatCollection(brask_defaults));
  EXPECT_NE(SaveCollectionFile(brask_defaults, missing_.string()), 0);
}

TEST_F(ConfigSaveTest, TheTemporaryFilesKilledSavesLeftOfEitherFileAreRemovedByTheNext) {
  // Old texts that differ from the new, so that both files are written and not left as they are.
  WriteFileBytes(main_, "sfx_volume 2\n");
  WriteFileBytes(extra_, "player_name \"Ann\"\n");
  // One leftover for each file, under the name SaveTemporaryName gives for that file and a made-up
  // ending.
  const std::string stale[] = {SaveTemporaryName("default.cfg", "aB3"), SaveTemporaryName("qlx-brask.cfg", "Zq9")};
  for (const std::string& name : stale) WriteFileBytes(dir_ / name, "half a text");
  brask_defaults.filename = main_.string();
  extra_defaults.filename = extra_.string();
  ASSERT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"default.cfg", "qlx-brask.cfg"}));
}

// The third value turns the line from a failed save into a failed return to the old text; left
// out, the line speaks of a save.
TEST(ConfigSaveLines, EachFailureIsOneLineNamingTheFileAndWhy) {
  EXPECT_EQ(FailureLine({"/a/b.cfg", "Permission denied"}), "Failed to save /a/b.cfg: Permission denied");
  EXPECT_EQ(FailureLine({"/a/b.cfg", "Permission denied", true}),
            "Failed to put back /a/b.cfg as it was: Permission denied");
}

// A folder given as the extra file is reported as unreadable, and the main file is loaded all the
// same: sfxVolume goes from 3 to 7.
TEST_F(ConfigSaveTest, LoadingAnswersTheNotesAndTheUnreadableFilesAndPrintsNothing) {
  const fs::path folder = dir_ / "a folder";
  fs::create_directory(folder);
  WriteFileBytes(main_, "sfx_volume 7\n");
  // -EXTRACONFIG in capitals is taken too, so the option's case does not matter.
  SetCommandLine({"-config", main_.string(), "-EXTRACONFIG", folder.string()});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const config_load_t load = LoadConfigFiles();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(load.notes, (std::vector<std::string>{"\tdefault file: " + main_.string(),
                                                  "        extra configuration file: " + folder.string()}));
  ASSERT_EQ(load.unreadable.size(), 1u);
  EXPECT_EQ(load.unreadable[0].path, folder.string());
  EXPECT_EQ(load.unreadable[0].reason, "not a regular file");
  EXPECT_EQ(sfxVolume, 7);

  SetCommandLine({});
  // Without options the paths come from configdir, which carries its own slash at the end.
  configdir = dir_.string() + "/";
  const config_load_t plain = LoadConfigFiles();
  EXPECT_TRUE(plain.notes.empty());
  // No extra file exists in this folder; one that is missing is not counted as unreadable.
  EXPECT_TRUE(plain.unreadable.empty());
  EXPECT_EQ(brask_defaults.filename, std::optional<std::string>(main_.string()));
}

}  // namespace
