// quelix-config against the store: each `set` is run by the real program in a home of its own,
// and the same change, as the dialog makes it (stated here by hand, from the dialogs' rules), is
// saved by the store in another home; both must write the same bytes. Refused values leave the
// files as they were.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "config_rules.h"
#include "config_test_support.h"
#include "config_values.h"
#include "compatibility.h"
#include "configfile.h"
#include "program_config.h"
#include "display.h"
#include "joystick.h"
#include "keyboard.h"
#include "mouse.h"
#include "multiplayer.h"
#include "sound.h"
#include "startup.h"
#include "txt_keys.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one run of the tool. The status is the exit status, or 128 plus the signal number
// when a signal ended the run, so a segmentation fault (signal 11) shows as 139.
struct ToolRun {
  int status = -1;
  std::string err;
};

// Runs the built quelix-config with HOME set to `home`, no display, no terminal.
ToolRun RunTool(const fs::path& home, const std::vector<std::string>& args) {
  // The messages go to a file beside the home, not inside it, so that capturing them adds nothing
  // to the folder under test: for dir_/tool-3 it is dir_/tool-3.stderr. It is truncated when
  // opened, so a second run in the same home does not show the first run's messages.
  const fs::path err_path = home.parent_path() / (home.filename().string() + ".stderr");
  const pid_t pid = fork();
  if (pid == 0) {
    // Opened for both reading and writing because the one descriptor becomes standard input and
    // standard output: a read finds the end of file at once, and what is printed there is dropped.
    const int null_fd = open("/dev/null", O_RDWR);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    // A new session has no controlling terminal, so the tool cannot reach the terminal the tests
    // run in by opening /dev/tty.
    setsid();
    setenv("HOME", home.c_str(), 1);
    setenv("USER", "player", 1);
    unsetenv("DISPLAY");
    // These strings own the text that argv points into, so the list must be complete before the
    // pointers are taken: a later insertion could move the strings.
    std::vector<std::string> argv_strings = {QUELIX_BUILD_DIR "/quelix-config"};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached when execv fails, as it does not return on success. 127 differs from the 0 and 1 the
    // tests expect, and _exit skips the test program's exit handlers and does not write its
    // buffered output a second time.
    _exit(127);
  }
  int status = 0;
  // The wait must come before the message file is read, or the text could be cut short.
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFileBytes(err_path)};
}

// The texts of the two configuration files a home begins with. The tool's home and the store's
// home get the same pair, so a difference afterwards comes from the change made.
struct StartFiles {
  std::string main;  // empty: no file
  std::string extra;
};

// The folder .quelix is made even when both texts are empty, so a case without files still starts
// with the folder in place.
void WriteStartFiles(const fs::path& home, const StartFiles& files) {
  fs::create_directories(home / ".quelix");
  if (!files.main.empty()) WriteFileBytes(home / ".quelix/default.cfg", files.main);
  if (!files.extra.empty()) WriteFileBytes(home / ".quelix/qlx-brask.cfg", files.extra);
}

// Finds a setting's table entry by name and returns it by reference, so a test can change the
// fields that no global variable gives access to.
default_t& Entry(default_collection_t& collection, const std::string& key) {
  for (int i = 0; i < collection.numdefaults; ++i) {
    if (key == collection.defaults[i].name) return collection.defaults[i];
  }
  ADD_FAILURE() << "no entry " << key;
  // The function must return some reference, so an unknown name yields the first entry. The test
  // has already been marked as failed by then, but it goes on running.
  return collection.defaults[0];
}

// Gives the tests their reference result. The store runs inside the test process and works on
// global variables, while the tool runs in a process of its own, so the globals have to be put
// back before the store is used for another case.
class ConfigToolTest : public ConfigTest {
 protected:
  // What the setup program saves after `change`, starting from `files`, in a home of its own.
  void SaveAsTheSetupProgram(const fs::path& home, const StartFiles& files, const std::function<void()>& change) {
    WriteStartFiles(home, files);
    // Without this, a value changed by an earlier case would be saved here too wherever the start
    // files do not mention that setting.
    RestoreBuiltInConfig();
    SetCommandLine({});
    // HOME must point at this case's home before InitConfig, so that the start files written above
    // are the ones loaded. HOME and USER are set in the way RunTool sets them for the tool, so the
    // two sides see the same surroundings.
    setenv("HOME", home.c_str(), 1);
    setenv("USER", "player", 1);
    InitConfig();
    // The change comes after the load, as it does in a dialog; made earlier, it would be
    // overwritten by the values in the files.
    change();
    // A failed assertion leaves this function but not the test that called it, which still goes on
    // to compare the files.
    ASSERT_TRUE(M_SaveDefaults());
  }
};

// One `set` command and the same change written by hand as assignments to the settings' variables.
// dialog_change must also state the side effects, such as a binding that loses its key, because
// the store saves just what the variables hold.
struct SetCase {
  const char* name;
  StartFiles files;
  std::vector<std::string> args;
  std::function<void()> dialog_change;
};

// Each case is run twice from the same start files, by the tool and by the store, and the files
// are compared byte for byte, so spacing and number format count as well as values.
TEST_F(ConfigToolTest, EachSetWritesTheBytesTheStoreWritesForTheDialogsChange) {
  // Lambdas in the table capture these strings by reference, so they must live until the loop has
  // run. Thirty characters are more than the 25 the player name's dialog accepts, which is why
  // that case needs --force.
  const std::string forty(40, 'm');
  const std::string thirty(30, 'n');
  // The files hold numbers for keys where the variables hold characters or key codes: 17 is 'w'
  // and 30 is 'a'. So with "key_up 17" in the file, setting key_fire to w must leave key_up at 0.
  // A change can also pull other settings along: a window asked for without a size becomes
  // 320x240, and 650x490 without aspect correction becomes 640x400.
  const std::vector<SetCase> cases = {
      {"a text", {}, {"set", "player_name", "Ann"}, [] { net_player_name = "Ann"; }},
      {"a text at the input box's length", {}, {"set", "chatmacro0", forty},
       [&] { chat_macros[0] = forty; }},
      {"an empty text", {}, {"set", "chatmacro3", ""}, [] { chat_macros[3] = ""; }},
      {"a text with quotes inside", {}, {"set", "chatmacro1", "say \"hi\""},
       [] { chat_macros[1] = "say \"hi\""; }},
      {"the lowest speed", {}, {"set", "mouse_sensitivity", "1"}, [] { mouseSensitivity = 1; }},
      {"the highest speed", {}, {"set", "mouse_sensitivity", "256"}, [] { mouseSensitivity = 256; }},
      {"float edges", {}, {"set", "mouse_acceleration", "5.0"}, [] { mouse_acceleration = 5.0f; }},
      {"a float of one decimal", {}, {"set", "mouse_acceleration", "1.3"}, [] { mouse_acceleration = 1.3f; }},
      {"the lowest acceleration", {}, {"set", "mouse_acceleration", "1"}, [] { mouse_acceleration = 1.0f; }},
      {"upper edges", {}, {"set", "mouse_threshold", "32", "snd_channels", "8", "sfx_volume", "0"},
       [] { mouse_threshold = 32; numChannels = 8; sfxVolume = 0; }},
      {"threshold edges", {}, {"set", "mouse_threshold", "0", "snd_channels", "1"},
       [] { mouse_threshold = 0; numChannels = 1; }},
      {"volumes", {}, {"set", "sfx_volume", "15", "music_volume", "0"},
       [] { sfxVolume = 15; musicVolume = 0; }},
      {"check boxes", {}, {"set", "novert", "1", "vanilla_demo_limit", "0", "use_joystick", "1"},
       [] { novert = 1; vanilla_demo_limit = 0; usejoystick = 1; }},
      {"a key by the character it types", {}, {"set", "key_up", "w"}, [] { key_up = 'w'; }},
      {"a letter as the dialog shows it", {}, {"set", "key_down", "S"}, [] { key_down = 's'; }},
      {"a key by its name, taken from its group", {}, {"set", "key_use", "ctrl"},
       [] { key_use = KEY_RCTRL; key_fire = 0; }},
      {"a key by the file's number", {}, {"set", "key_strafe", "30"}, [] { key_strafe = 'a'; }},
      {"a digit key", {}, {"set", "key_map_maxzoom", "'9'"}, [] { key_map_maxzoom = '9'; }},
      {"no key", {}, {"set", "key_spy", "none"}, [] { key_spy = 0; }},
      {"a key read from the file taken by another binding", {"key_up 17\n", ""}, {"set", "key_fire", "w"},
       [] { key_fire = 'w'; key_up = 0; }},
      {"a key of no group clears nothing", {}, {"set", "key_menu_confirm", "n"}, [] { key_menu_confirm = 'n'; }},
      {"another group keeps its key", {}, {"set", "key_map_toggle", "F10"}, [] { key_map_toggle = KEY_F10; }},
      {"MINUS read as 74 stays 74", {"", "key_menu_decscreen 74\n"}, {"set", "key_map_zoomout", "x",
                                                                       "key_map_zoomout", "MINUS"},
       [] { key_map_zoomout = KEY_MINUS; }},
      {"a mouse button taken from another action", {}, {"set", "mouseb_fire", "1"},
       [] { mousebfire = 1; mousebforward = -1; }},
      {"a mouse button cleared", {}, {"set", "mouseb_strafe", "none"}, [] { mousebstrafe = -1; }},
      {"the highest mouse button", {}, {"set", "mouseb_use", "14"}, [] { mousebuse = 14; }},
      {"a joystick button taken from another action", {}, {"set", "joyb_fire", "3"},
       [] { joybfire = 3; joybuse = -1; }},
      {"joystick numbers", {}, {"set", "joystick_index", "0", "joystick_x_axis", "255", "joystick_y_invert", "1"},
       [] { joystick_index = 0; joystick_x_axis = 255; joystick_y_invert = 1; }},
      {"joystick edges", {"", "joystick_index 3\n"}, {"set", "joystick_index", "-1", "joyb_nextweapon", "255"},
       [] { joystick_index = -1; joybnextweapon = 255; }},
      {"always run in the speed button", {}, {"set", "joyb_speed", "29"}, [] { joybspeed = 29; }},
      {"a sound effects mode rewrites the music device", {"snd_musicdevice 5\n", ""},
       {"set", "snd_sfxdevice", "PC speaker"}, [] { snd_sfxdevice = 1; snd_musicdevice = 0; }},
      {"a music mode by number", {"snd_sfxdevice 9\n", ""}, {"set", "snd_musicdevice", "3"},
       [] { snd_musicdevice = 3; snd_sfxdevice = 3; }},
      {"a window picks the nearest size", {}, {"set", "fullscreen", "0"},
       [] { fullscreen = 0; screen_width = 320; screen_height = 240; }},
      {"a window of a size offered", {}, {"set", "fullscreen", "0", "screen_width", "640", "screen_height", "480"},
       [] { fullscreen = 0; screen_width = 640; screen_height = 480; }},
      {"uncorrected sizes", {"", "fullscreen 0\nscreen_width 650\nscreen_height 490\n"},
       {"set", "aspect_ratio_correct", "0"},
       [] { aspect_ratio_correct = 0; screen_width = 640; screen_height = 400; }},
      {"a depth in full screen keeps the size", {}, {"set", "screen_bpp", "32"}, [] { screen_bpp = 32; }},
      {"a full-screen mode the game uses", {}, {"set", "screen_width", "800", "screen_height", "480"},
       [] { screen_width = 800; screen_height = 480; }},
      {"settings of the files alone", {}, {"set", "opl_io_port", "0x220", "screenblocks", "-5", "video_driver", "x11"},
       [] { opl_io_port = 0x220; screenblocks = -5; video_driver = "x11"; }},
      {"a forced speed", {}, {"set", "--force", "mouse_sensitivity", "300"}, [] { mouseSensitivity = 300; }},
      {"a forced text", {}, {"set", "--force", "player_name", thirty}, [&] { net_player_name = thirty; }},
      {"a forced device", {}, {"set", "--force", "snd_sfxdevice", "5"}, [] { snd_sfxdevice = 5; }},
      {"a forced window size", {}, {"set", "--force", "fullscreen", "0", "screen_width", "333"},
       [] { fullscreen = 0; screen_width = 333; }},
      {"a forced full-screen mode", {}, {"set", "--force", "screen_width", "720", "screen_height", "400"},
       [] { screen_width = 720; screen_height = 400; }},
      {"a forced key number", {}, {"set", "--force", "key_up", "200"},
       [] {
         // A variable of 0 is also what "none" gives, so key_up alone cannot say that the file
         // should hold 200. The number is therefore put in the table entry, with
         // original_translated at the same 0 as the variable.
         key_up = 0;
         Entry(brask_defaults, "key_up").untranslated = 200;
         Entry(brask_defaults, "key_up").original_translated = 0;
       }},
      {"a forced Escape", {}, {"set", "--force", "key_menu_activate", "ESC", "key_pause", "ESC"},
       [] { key_pause = KEY_ESCAPE; }},
      {"a forced key clears no other binding", {"key_use 1\n", ""}, {"set", "--force", "key_fire", "ESC"},
       [] { key_use = KEY_ESCAPE; key_fire = KEY_ESCAPE; }},
      {"forcing leaves what is offered to the dialog's rules", {}, {"set", "--force", "fullscreen", "0", "key_up", "ESC"},
       [] { fullscreen = 0; screen_width = 320; screen_height = 240; key_up = KEY_ESCAPE; }},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The distance from the start of the table is the case's index, which gives each case homes of
    // its own. This works because c is a reference into the table; a copy would have an unrelated
    // address.
    const fs::path tool_home = dir_ / (std::string("tool-") + std::to_string(&c - cases.data()));
    const fs::path store_home = dir_ / (std::string("store-") + std::to_string(&c - cases.data()));
    WriteStartFiles(tool_home, c.files);
    const ToolRun run = RunTool(tool_home, c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    SaveAsTheSetupProgram(store_home, c.files, c.dialog_change);
    // Both files are compared even when the setting belongs to one of them, so an unwanted change
    // in the other shows as well.
    for (const char* name : {".quelix/default.cfg", ".quelix/qlx-brask.cfg"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(ReadFileBytes(tool_home / name), ReadFileBytes(store_home / name));
    }
    // The size is checked first because args[1] exists only when there is more than one argument.
    // The comparison works both ways: a forced run must say so, and an ordinary run must not
    // mention it.
    const bool forced = c.args.size() > 1 && c.args[1] == "--force";
    EXPECT_EQ(run.err.find("forced") != std::string::npos, forced) << run.err;
  }
}

struct RefusedCase {
  std::vector<std::string> args;
  const char* named;  // what the one message line must name
};

// Covers values just outside a range, malformed numbers and texts, unknown names and devices, and
// inputs that a dialog cannot bind. In the last case the name and the speed are acceptable and
// only the key is refused, yet nothing of the command may be saved.
TEST_F(ConfigToolTest, RefusedValuesWriteNothingAndNameTheSetting) {
  const RefusedCase cases[] = {
      {{"set", "mouse_sensitivity", "0"}, "mouse_sensitivity: 0 is not offered; the Mouse configuration dialog offers 1 to 256"},
      {{"set", "mouse_sensitivity", "257"}, "1 to 256"},
      {{"set", "mouse_sensitivity", "fast"}, "not an integer"},
      {{"set", "mouse_threshold", "-1"}, "0 to 32"},
      {{"set", "snd_channels", "9"}, "1 to 8"},
      {{"set", "music_volume", "16"}, "0 to 15"},
      {{"set", "joystick_index", "-2"}, "-1 to 255"},
      {{"set", "joyb_fire", "256"}, "buttons 0 to 255"},
      {{"set", "screenblocks", "4294967296"}, "not an integer"},
      {{"set", "mouse_acceleration", "0.9"}, "1.0 to 5.0"},
      {{"set", "mouse_acceleration", "5.1"}, "1.0 to 5.0 in steps of 0.1"},
      {{"set", "mouse_acceleration", "2.25"}, "steps of 0.1"},
      {{"set", "player_name", std::string(26, 'a')}, "up to 25 printable ASCII characters"},
      {{"set", "player_name", "Zo\xc3\xab"}, "player_name"},
      {{"set", "player_name", "two\nlines"}, "control character"},
      {{"set", "--force", "video_driver", "x\ty"}, "control character"},
      {{"set", "key_up", "ESC"}, "ESC cancels the key prompt"},
      {{"set", "key_up", "100"}, "the keyboard dialog cannot bind 100"},
      {{"set", "key_up", "NOSUCHKEY"}, "names no key"},
      {{"set", "snd_sfxdevice", "2"}, "0 (Disabled), 1 (PC speaker), 3 (Digital)"},
      {{"set", "snd_musicdevice", "PC speaker"}, "not a device number"},
      {{"set", "fullscreen", "2"}, "sets 0 or 1"},
      {{"set", "mouseb_fire", "15"}, "buttons 0 to 14"},
      {{"set", "screen_bpp", "15"}, "8, 16, 24, 32"},
      {{"set", "fullscreen", "0", "screen_width", "640", "screen_height", "400"}, "640x400 is not offered"},
      {{"set", "screen_width", "720", "screen_height", "400"}, "not a full-screen mode the game can use"},
      {{"set", "key_upp", "w"}, "unknown setting \"key_upp\"; did you mean key_up"},
      {{"set", "player_name", "Ann", "mouse_sensitivity", "5", "key_up", "ESC"}, "key_up"},
  };
  // These texts are not in the form the store writes: key_up is appended after the full list, and
  // the extra file has one line with a single space. A save would therefore change the bytes even
  // if it kept the values, so the comparisons below detect any write.
  const StartFiles files = {ReadFileBytes(TestDataPath("default.cfg.golden")) + "key_up 17\n",
                            "player_name \"Bo\"\n"};
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.named);
    const fs::path home = dir_ / (std::string("home-") + std::to_string(&c - cases));
    WriteStartFiles(home, files);
    const ToolRun run = RunTool(home, c.args);
    // Exactly 1 is expected, so a crash (128 or more) or a program that could not be started (127)
    // does not pass for a refusal.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(home / ".quelix/default.cfg"), files.main);
    EXPECT_EQ(ReadFileBytes(home / ".quelix/qlx-brask.cfg"), files.extra);
    // One message a line, each naming the program.
    std::size_t start = 0;
    while (start < run.err.size()) {
      const std::size_t end = run.err.find('\n', start);
      // The last message must end with a newline too. The assertion also keeps the loop finite:
      // with npos, end + 1 would wrap round to 0 and the scan would begin again.
      ASSERT_NE(end, std::string::npos);
      // 15 is the length of the prefix including the space after the colon. A shorter line
      // compares as different, so it fails the check and does not read past the end.
      EXPECT_EQ(run.err.compare(start, 15, "quelix-config: "), 0) << run.err;
      start = end + 1;
    }
  }
}

// Resets two named settings first, one from each file, and then everything, in the same home. The
// second step thus starts from the files the first one wrote.
TEST_F(ConfigToolTest, ResetPutsBackTheBuiltInFiles) {
  const fs::path home = dir_ / "home";
  WriteStartFiles(home, {"key_up 17\nkey_down 31\nmouse_sensitivity 9\nkey_menu_decscreen 74\n",
                         "player_name \"Ann\"\nkey_menu_decscreen 74\n"});
  ASSERT_EQ(RunTool(home, {"reset", "key_up", "player_name"}).status, 0);
  const std::string main = ReadFileBytes(home / ".quelix/default.cfg");
  const std::string golden_main = ReadFileBytes(TestDataPath("default.cfg.golden"));
  // The newline at the front ties the match to the start of a line, so a longer name that ends in
  // the same letters cannot satisfy it. 72 is the file's number for the up arrow, the built-in
  // key.
  EXPECT_NE(main.find("\nkey_up                        72\n"), std::string::npos);
  EXPECT_NE(main.find("\nkey_down                      31\n"), std::string::npos);  // not named: kept
  // rfind with position 0 can match only at the very start, so this asks whether the file begins
  // with the line. It is the first line and has no newline before it to search for. The speed of 9
  // was not named, so it must still be there.
  EXPECT_EQ(main.rfind("mouse_sensitivity             9\n", 0), 0u);
  EXPECT_NE(ReadFileBytes(home / ".quelix/qlx-brask.cfg").find("\nplayer_name                   \"player\"\n"),
            std::string::npos);

  // With no names given, the settings of both files are reset, so the 31 and the 9 kept above have
  // to go as well.
  ASSERT_EQ(RunTool(home, {"reset"}).status, 0);
  EXPECT_EQ(ReadFileBytes(home / ".quelix/default.cfg"), golden_main);
  EXPECT_EQ(ReadFileBytes(home / ".quelix/qlx-brask.cfg"), ReadFileBytes(TestDataPath("qlx-brask.cfg.golden")));
}

// Like SetCase, but with the complete expected output: an empty err means that the tool must print
// nothing.
struct ResetCase {
  const char* name;
  StartFiles files;
  std::vector<std::string> args;
  std::function<void()> dialog_change;  // binding the built-in value anew in the dialog
  std::string err;                      // every line the tool prints
};

// A binding put back to its built-in value is bound anew, as `set` binds it: it takes its input
// from the other bindings of its group, and the tool names each one it cleared.
TEST_F(ConfigToolTest, EachResetOfABindingWritesTheBytesOfTheDialogBindingItsBuiltInValue) {
  // In the first case the file gives key_down 72, which is UP. Resetting key_up takes UP back, so
  // key_down falls to 0 and is reported. When both are named, each ends with its own key and there
  // is nothing to report. A built-in value of none takes no input, so another binding that is also
  // at 0 is left alone and not reported.
  const std::vector<ResetCase> cases = {
      {"a key another binding took", {"key_up 17\nkey_down 72\n", ""}, {"reset", "key_up"},
       [] { key_up = KEY_UPARROW; key_down = 0; },
       "quelix-config: key_down: cleared, as the Keyboard configuration dialog does: UP is key_up's now\n"},
      {"both named take their own keys back", {"key_up 17\nkey_down 72\n", ""}, {"reset", "key_down", "key_up"},
       [] { key_up = KEY_UPARROW; key_down = KEY_DOWNARROW; }, ""},
      {"a mouse button", {"mouseb_fire 1\nmouseb_forward -1\n", ""}, {"reset", "mouseb_forward"},
       [] { mousebforward = 1; mousebfire = -1; },
       "quelix-config: mouseb_fire: cleared, as the Mouse configuration dialog does: 1 is mouseb_forward's now\n"},
      {"a joystick button", {"joyb_fire 3\njoyb_use -1\n", ""}, {"reset", "joyb_use"},
       [] { joybuse = 3; joybfire = -1; },
       "quelix-config: joyb_fire: cleared, as the Joystick configuration dialog does: 3 is joyb_use's now\n"},
      {"a binding put back to none clears nothing", {"key_use 0\n", "key_prevweapon 17\n"}, {"reset", "key_prevweapon"},
       [] { key_use = 0; key_prevweapon = 0; }, ""},
      {"a binding with no conflict", {"key_up 17\n", ""}, {"reset", "key_up"}, [] { key_up = KEY_UPARROW; }, ""},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path tool_home = dir_ / (std::string("reset-tool-") + std::to_string(&c - cases.data()));
    const fs::path store_home = dir_ / (std::string("reset-store-") + std::to_string(&c - cases.data()));
    WriteStartFiles(tool_home, c.files);
    const ToolRun run = RunTool(tool_home, c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole text is compared, so a line too many fails just as a missing one does.
    EXPECT_EQ(run.err, c.err);
    SaveAsTheSetupProgram(store_home, c.files, c.dialog_change);
    for (const char* name : {".quelix/default.cfg", ".quelix/qlx-brask.cfg"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(ReadFileBytes(tool_home / name), ReadFileBytes(store_home / name));
    }
  }
}

TEST_F(ConfigToolTest, ASetThatTakesAnInputFromAnotherBindingNamesIt) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Settings are applied in the order given, and the report describes the end state. In the case
  // with UP twice, key_down first takes UP from key_up, then key_up takes it back: key_up ends
  // bound and is not mentioned, and key_down is reported once. Being named does not spare a
  // binding: key_fire gets W, loses it to key_up later in the same command, and is reported.
  const Case cases[] = {
      {{"set", "key_use", "ctrl"},
       "quelix-config: key_fire: cleared, as the Keyboard configuration dialog does: CTRL is key_use's now\n"},
      {{"set", "key_fire", "W", "key_up", "w"},
       "quelix-config: key_fire: cleared, as the Keyboard configuration dialog does: W is key_up's now\n"},
      {{"set", "key_use", "ctrl", "key_fire", "SPACE"}, ""},  // named, and bound anew
      {{"set", "key_use", "ctrl", "key_fire", "none"}, ""},   // named, and left without a key
      // Only what is cleared once the command is done, and who holds the key then.
      {{"set", "key_down", "UP", "key_up", "UP"},
       "quelix-config: key_down: cleared, as the Keyboard configuration dialog does: UP is key_up's now\n"},
      {{"set", "--force", "key_fire", "ESC", "key_use", "ESC"}, "quelix-config: key_fire: ESC is forced"},
      {{"set", "key_menu_confirm", "y"}, ""},  // a key of no group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    const fs::path home = dir_ / ("set-" + std::to_string(&c - cases));
    // No files are written, so the commands act on the built-in bindings; there CTRL belongs to
    // key_fire, which is why the first case clears it.
    WriteStartFiles(home, {});
    const ToolRun run = RunTool(home, c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    // The expected text itself chooses the kind of check: one that contains "forced" is compared
    // as the beginning of the output, the others as the whole of it.
    if (c.err.find("forced") != std::string::npos) {
      EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);  // the rest says what was forced
    } else {
      EXPECT_EQ(run.err, c.err);
    }
  }
}

TEST(ConfigToolRules, EverySettingADialogEditsHasItsDialogsRule) {
  // The settings no dialog shows; every other one must be checked as its dialog checks it, so a
  // setting added to a dialog without a rule here shows.
  const std::set<std::string> file_only = {
      "show_messages", "screenblocks", "detaillevel", "snd_sbport", "snd_sbirq", "snd_sbdma", "snd_mport",
      "usegamma", "autoadjust_video_settings", "startup_delay", "snd_samplerate", "opl_io_port", "video_driver",
      "use_libsamplerate"};
  // A set, so the comparison below does not depend on the order in which the settings are listed.
  std::set<std::string> found;
  for (const setting_ref_t& setting : AllSettings()) {
    SCOPED_TRACE(setting.entry->name);
    if (DialogOf(*setting.entry) == nullptr) found.insert(setting.entry->name);
  }
  // This fails in both directions: a setting whose dialog rule is missing turns up as an extra
  // name, and one of the listed settings that gains a dialog drops out of found.
  EXPECT_EQ(found, file_only);
  // The sets above would not notice a setting with a dialog disappearing from the list, nor a name
  // listed twice; the total of 132 does. Adding a setting means changing this number.
  EXPECT_EQ(AllSettings().size(), 43u + 89u);
}

// Suggestions of near keys, up to the longest key a suggestion can be given for: the longest
// name (25 characters) with as many more as its third allows, twelve.
TEST(ConfigToolNearestKeys, NearKeysUpToTheLongestThatCanBeNearAny) {
  // The limit on edits is a third of the key's length, rounded down. With twelve letters added the
  // key has 37 characters and a limit of 12, so it is just near enough; with thirteen it has 38,
  // the limit is still 12, and no name is suggested.
  const std::string longest = "autoadjust_video_settings";
  struct Case {
    const char* name;
    std::string key;
    std::vector<std::string> want;
  };
  // The order of the suggestions matters. "key_upp" allows two edits: key_up is one away, key_use
  // and key_spy are two. "key_menu_" allows three, yet key_menu_activate is eight letters longer,
  // so a shared beginning counts by itself. More names than three begin that way, which shows the
  // list being cut at three. The empty key begins every name but must suggest none.
  const std::vector<Case> kCases = {
      {"a letter too many", "key_upp", {"key_up", "key_use", "key_spy"}},
      {"a shared beginning", "key_menu_", {"key_menu_activate", "key_menu_up", "key_menu_down"}},
      {"a letter left out", "mouse_sensitivty", {"mouse_sensitivity"}},
      {"the longest name and twelve more", longest + std::string(12, 'x'), {longest}},
      {"the longest name and thirteen more", longest + std::string(13, 'x'), {}},
      {"a key far longer than any name", longest + std::string(100000, 'x'), {}},
      {"a long key near no name", std::string(30, 'q'), {}},
      {"the empty key", "", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestKeys(c.key), c.want);
  }
  // The second argument caps the list, and the nearest name is the one that stays.
  EXPECT_EQ(NearestKeys("key_upp", 1), std::vector<std::string>{"key_up"});
}
}  // namespace
