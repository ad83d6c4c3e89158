// quelix-config describe and list --describe, run as the real program, against the settings'
// table: every key that list prints is described with the table's label and description, the
// file it lives in and its values as the dialogs tell them; an unknown key is refused as get
// refuses it; the descriptions in list's lines and JSON are the table's.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config_output.h"
#include "config_test_support.h"
#include "settings_table.h"
#include "setting_text.h"

namespace fs = std::filesystem;

namespace {

// Runs the built quelix-config in a child process against a home folder under the fixture's dir_,
// then compares its exit status and printed text with kSettings. Tool does the running and returns
// the status with both streams; Lines and Blocks cut that text into lines and per-key fields. Runs
// within one test share home_, so a settings file written there first is what the later runs find.
struct ToolOutput {
  int status = -1;
  std::string out;
  std::string err;
};

// The built quelix-config with HOME set to `home`.
ToolOutput Tool(const fs::path& home, const std::vector<std::string>& args) {
  // The capture files lie beside the home folder, not in it, so they don't mix with the program's
  // own files. Every run truncates them, which is harmless because the texts are returned as
  // strings before another run starts.
  const fs::path out_path = home.parent_path() / "stdout";
  const fs::path err_path = home.parent_path() / "stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // With /dev/null as standard input, a program that tried to read would get end of file at once
    // instead of waiting on the terminal.
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    dup2(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    // Set after the fork, so the environment of the test process itself stays as it was.
    setenv("HOME", home.c_str(), 1);
    setenv("USER", "player", 1);
    std::vector<std::string> strings = {QUELIX_BUILD_DIR "/quelix-config"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only when the list of strings is complete: a later insertion could
    // move the strings and leave argv pointing at freed memory. execv also needs the closing null
    // pointer.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, and 127 is the status a shell gives for a command it can't find.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A normal exit gives its own status, a death by signal 128 plus the signal's number, so a
  // segmentation fault (11) reads as 139 and can't pass for the 0, 1 or 2 the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFileBytes(out_path),
          ReadFileBytes(err_path)};
}

// A final newline adds no empty line, but a blank line in the middle is kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// describe's output: for each key, its "Name: text" lines.
std::map<std::string, std::map<std::string, std::string>> Blocks(const std::string& out) {
  std::map<std::string, std::map<std::string, std::string>> blocks;
  std::string key;
  for (const std::string& line : Lines(out)) {
    if (line.empty()) continue;
    // The split is at the first ": ", so the text after it may hold further colons.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) {
      ADD_FAILURE() << "not a \"Name: text\" line: " << line;
      continue;
    }
    const std::string name = line.substr(0, colon);
    const std::string text = line.substr(colon + 2);
    // A "Key" line opens a new block, and the lines after it belong to that key until the next
    // one. The line itself is stored too, so it counts in the block's size. Lines before the first
    // "Key" would land under an empty key and show up as one block too many.
    if (name == "Key") key = text;
    blocks[key][name] = text;
  }
  return blocks;
}

class ConfigDescribeTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // Only the folders are made here, no settings files, so a test that writes none sees the
    // built-in values.
    home_ = dir_ / "home";
    fs::create_directories(home_ / ".quelix");
  }
  fs::path home_;
};

TEST_F(ConfigDescribeTest, EveryKeyListPrintsIsDescribedAsTheTableHasIt) {
  const ToolOutput list = Tool(home_, {"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::vector<std::string> args = {"describe"};
  for (const std::string& line : Lines(list.out)) {
    std::istringstream words(line);
    // The second word of a line is the key. The rest is left unread, since a value may contain
    // spaces.
    std::string file, key;
    words >> file >> key;
    args.push_back(key);
  }
  // One more than the table, for the word "describe" itself.
  ASSERT_EQ(args.size(), kSettings.size() + 1);
  const ToolOutput run = Tool(home_, args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto blocks = Blocks(run.out);
  EXPECT_EQ(blocks.size(), kSettings.size());
  for (const setting_facts_t& facts : kSettings) {
    SCOPED_TRACE(facts.key);
    ASSERT_EQ(blocks.count(facts.key), 1u);
    const auto& block = blocks.at(facts.key);
    // The seven fields checked below and the "Key" line make eight, so an added or missing field
    // fails here.
    EXPECT_EQ(block.size(), 8u);
    EXPECT_EQ(block.at("Description"), facts.description);
    EXPECT_EQ(block.at("Label"), SettingTitle(facts));
    EXPECT_EQ(block.at("Dialog"), facts.dialog != nullptr ? facts.dialog : "none (only the files hold it)");
    EXPECT_EQ(block.at("File"), (home_ / ".quelix" / FileName(facts.file)).string());
    EXPECT_EQ(block.at("Values"), ValuesTaken(facts));
    // No file yet: every value is the built-in one.
    EXPECT_EQ(block.at("Now"), block.at("Built-in"));
  }
}

TEST_F(ConfigDescribeTest, ValuesAreToldAsTheDialogsShowThemAndReadFromTheFiles) {
  WriteFileBytes(home_ / ".quelix/default.cfg",
                 "mouse_sensitivity 12\nkey_fire 17\nsnd_sfxdevice 5\nuse_mouse 0\nchatmacro2 \"On my way\"\n");
  WriteFileBytes(home_ / ".quelix/qlx-brask.cfg", "novert 1\nmouseb_use 6\njoystick_index -1\nopl_io_port 0x220\n");
  const ToolOutput run = Tool(home_, {"describe", "mouse_sensitivity", "key_fire", "snd_sfxdevice", "use_mouse",
                               "chatmacro2", "novert", "mouseb_use", "joystick_index", "opl_io_port"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto blocks = Blocks(run.out);
  // Each row holds the key, then the expected Built-in, Values and Now. The stored number is not
  // always what is shown: mouseb_use 6 is BUTTON #7, novert 1 is "not ticked" while use_mouse 0
  // is, and snd_sfxdevice 5 stays "Digital (5)" though Values offers only 3.
  const std::vector<std::vector<std::string>> kWant = {
      {"mouse_sensitivity", "5", "1 to 256", "12"},
      {"key_fire", "CTRL", "any key but ESC, or (none)", "W"},
      {"snd_sfxdevice", "Digital (3)", "Disabled (0), PC speaker (1) or Digital (3)", "Digital (5)"},
      {"use_mouse", "ticked (1)", "ticked (1) or not ticked (0)", "not ticked (0)"},
      {"chatmacro2", "\"I'm not looking too good!\"", "up to 40 printable ASCII characters", "\"On my way\""},
      {"novert", "ticked (0)", "ticked (0) or not ticked (1)", "not ticked (1)"},
      {"mouseb_use", "(none)", "LEFT, RIGHT, MID, BUTTON #4 to BUTTON #15, or (none)", "BUTTON #7"},
      {"joystick_index", "None set (-1)", "a joystick the calibration picks, 0 to 255, or None set (-1)",
       "None set (-1)"},
      {"opl_io_port", "0x388", "any whole number, written in hexadecimal", "0x220"},
  };
  for (const auto& want : kWant) {
    SCOPED_TRACE(want[0]);
    ASSERT_EQ(blocks.count(want[0]), 1u);
    EXPECT_EQ(blocks.at(want[0]).at("Built-in"), want[1]);
    EXPECT_EQ(blocks.at(want[0]).at("Values"), want[2]);
    EXPECT_EQ(blocks.at(want[0]).at("Now"), want[3]);
  }
  // The settings in the order named, a blank line between two.
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Key: mouse_sensitivity");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "Key: key_fire");
}

TEST_F(ConfigDescribeTest, AnUnknownKeyIsRefusedAsGetRefusesIt) {
  const ToolOutput get = Tool(home_, {"get", "mouse_sensitivity", "mouse_sensitivty"});
  // The valid key comes first, so the empty output expected below shows that nothing is printed
  // for it when a later name is wrong.
  const ToolOutput describe = Tool(home_, {"describe", "mouse_sensitivity", "mouse_sensitivty"});
  EXPECT_EQ(describe.status, 1);
  EXPECT_EQ(describe.status, get.status);
  EXPECT_EQ(describe.err, get.err);
  EXPECT_NE(describe.err.find("did you mean mouse_sensitivity?"), std::string::npos) << describe.err;
  EXPECT_EQ(describe.out, "");
  // Without a key, or with an option of another command: bad usage.
  EXPECT_EQ(Tool(home_, {"describe"}).status, 2);
  EXPECT_EQ(Tool(home_, {"describe", "--json", "key_up"}).status, 2);
  EXPECT_EQ(Tool(home_, {"get", "--describe", "key_up"}).status, 2);
  // Describing writes nothing.
  EXPECT_FALSE(fs::exists(home_ / ".quelix/default.cfg"));
  EXPECT_FALSE(fs::exists(home_ / ".quelix/qlx-brask.cfg"));
}

TEST_F(ConfigDescribeTest, ListDescribeAddsTheTablesDescriptionToEachLineAndToTheJson) {
  WriteFileBytes(home_ / ".quelix/default.cfg", "sfx_volume 3\n");
  const ToolOutput plain = Tool(home_, {"list"});
  const ToolOutput described = Tool(home_, {"list", "--describe"});
  ASSERT_EQ(described.status, 0) << described.err;
  const std::vector<std::string> lines = Lines(plain.out);
  const std::vector<std::string> with = Lines(described.out);
  ASSERT_EQ(lines.size(), kSettings.size());
  ASSERT_EQ(with.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Pairing by index also checks that list prints the settings in the table's order.
    EXPECT_EQ(with[i], lines[i] + "\t" + kSettings[i].description);
  }
  // Only the changed ones with --changed.
  const ToolOutput changed = Tool(home_, {"list", "--changed", "--describe"});
  EXPECT_EQ(Lines(changed.out), (std::vector<std::string>{
                                    "main  sfx_volume                    3\tThe volume of the game's sound effects.",
                                }));

  const ToolOutput json = Tool(home_, {"list", "--describe", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> members = Lines(json.out);
  // The two extra lines are the ones around the members, so the member for setting i is at line i
  // + 1.
  ASSERT_EQ(members.size(), kSettings.size() + 2);
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const setting_facts_t& facts = kSettings[i];
    SCOPED_TRACE(facts.key);
    const std::string& member = members[i + 1];
    EXPECT_TRUE(member.starts_with("  " + JsonString(facts.key) + ": {\"file\": ")) << member;
    // The closing brace in the searched text pins the description as the member's last field.
    const std::string description = ", \"description\": " + JsonString(facts.description) + "}";
    EXPECT_NE(member.find(description), std::string::npos) << member;
  }
  // Without --describe, list's JSON is as it was.
  EXPECT_EQ(Tool(home_, {"list", "--json"}).out.find("description"), std::string::npos);
}

}  // namespace
