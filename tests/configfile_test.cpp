// The configuration files as the engine shares them: reading, writing and their round trip.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "config_test_support.h"
#include "config_text.h"
#include "configfile.h"
#include "program_config.h"
#include "display.h"
#include "keyboard.h"
#include "startup.h"
#include "mouse.h"
#include "multiplayer.h"
#include "sound.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Counts line feeds, not lines: text after the last feed adds nothing, so "a\nb" gives 1. The
// totals of 43 and 89 checked below therefore also require the last line to end with a feed.
int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The line of `key` in a written file, without its line feed; empty when missing.
std::string LineOf(const std::string& file, const std::string& key) {
  std::istringstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The added space keeps a key from matching a longer one that starts with it. The first match
    // is returned, so a repeated key would not show here; the line counts in other tests cover
    // that.
    if (line.compare(0, key.size() + 1, key + " ") == 0) return line;
  }
  return {};
}

// The value column of `key`'s line.
std::string WrittenValue(const std::string& file, const std::string& key) {
  const std::string line = LineOf(file, key);
  // Column 31 is index 30. The size check keeps substr from throwing on a short or missing line. A
  // missing key gives an empty result, while an empty string setting gives two quote marks, so the
  // two can be told apart.
  return line.size() > 30 ? line.substr(30) : std::string();
}

// Load and Save work on the same two paths in the test folder, with the settings themselves held
// in global variables. A test that loads more than once calls RestoreBuiltInConfig in between, or
// values from the earlier file would leak into the next check.
class ConfigFileTest : public ConfigTest {
 protected:
  fs::path main_path() const { return dir_ / "default.cfg"; }
  fs::path extra_path() const { return dir_ / "qlx-brask.cfg"; }

  // Called by both Load and Save, so a test can save without having loaded anything first.
  void UseFiles() {
    brask_defaults.filename = main_path().string();
    extra_defaults.filename = extra_path().string();
  }

  // Loads `main` as the main file and `extra` as the extra file.
  void Load(const std::string& main, const std::string& extra = "") {
    // Both files are written on each call, so an omitted `extra` leaves an empty file, not the one
    // from an earlier Load. A setting that neither file names keeps the value it had in memory.
    UseFiles();
    WriteFileBytes(main_path(), main);
    WriteFileBytes(extra_path(), extra);
    LoadDefaultCollection(&brask_defaults);
    LoadDefaultCollection(&extra_defaults);
  }

  // A failed ASSERT_TRUE returns from this helper but not from the calling test, which goes on and
  // reads whatever is on disk.
  void Save() {
    UseFiles();
    ASSERT_TRUE(M_SaveDefaults());
  }

  // Reads the path that Load also writes, so before a Save this returns the test's own input.
  std::string SavedMain() { return ReadFileBytes(main_path()); }
  std::string SavedExtra() { return ReadFileBytes(extra_path()); }
};

// Fills in strings that the built-in config leaves without their startup value. The name is
// overwritten unconditionally, so call this before a Load whose file sets player_name. A fixed
// name keeps the saved bytes the same whoever runs the tests.
void FillStartupDefaults() {
  SetChatMacroDefaults();
  net_player_name = "player";
}

// Nothing is loaded here, so the bytes come from the values in memory alone. A changed default,
// key order or number format shows up as a difference from the golden files.
TEST_F(ConfigFileTest, BuiltInValuesSaveAsTheGoldenFiles) {
  FillStartupDefaults();
  Save();
  EXPECT_EQ(SavedMain(), ReadFileBytes(TestDataPath("default.cfg.golden")));
  EXPECT_EQ(SavedExtra(), ReadFileBytes(TestDataPath("qlx-brask.cfg.golden")));
}

// FillStartupDefaults is left out on purpose of the check: the macros and the player name have to
// come from the files for the bytes to match.
TEST_F(ConfigFileTest, GoldenFilesLoadAndSaveToTheSameBytes) {
  const std::string main = ReadFileBytes(TestDataPath("default.cfg.golden"));
  const std::string extra = ReadFileBytes(TestDataPath("qlx-brask.cfg.golden"));
  Load(main, extra);
  Save();
  EXPECT_EQ(SavedMain(), main);
  EXPECT_EQ(SavedExtra(), extra);
}

// Key and padding add up to 30 characters: 17 + 13 for mouse_sensitivity and 9 + 21 for key_right.
// WrittenValue cuts at the same offset, so a change of the column breaks most tests here.
TEST_F(ConfigFileTest, ValuesStartInColumn31UnlessTheKeyIsTooLong) {
  FillStartupDefaults();
  Save();
  EXPECT_EQ(LineOf(SavedMain(), "mouse_sensitivity"), "mouse_sensitivity" + std::string(13, ' ') + "5");
  EXPECT_EQ(LineOf(SavedMain(), "key_right"), "key_right" + std::string(21, ' ') + "77");
  // 25 characters: the padding still reaches column 31.
  EXPECT_EQ(LineOf(SavedExtra(), "autoadjust_video_settings"), "autoadjust_video_settings     1");
}

// `key` need not appear in `main_file`: the case with SFX_VOLUME looks at sfx_volume and expects
// its built-in 8, which shows that the line had no effect.
struct ReadCase {
  const char* name;
  const char* main_file;   // loaded as the main file
  const char* key;         // a key of the main file to look at after saving
  const char* written;     // its value column after the save
};

TEST_F(ConfigFileTest, ReadValuesAreWrittenBackByTheRules) {
  // Strings lose their first and last character whatever these are, and get quotes when written.
  // So abc becomes "b", and "a" followed by two spaces loses the opening quote and one space,
  // leaving a, a quote and a space between the new quotes. Trailing tabs and carriage returns are
  // dropped before that, trailing spaces are not.
  static const ReadCase kCases[] = {
      {"CR LF line ends", "mouse_sensitivity 7\r\nsfx_volume 3\r\n", "sfx_volume", "3"},
      {"trailing tab removed", "mouse_sensitivity 7\t\t\n", "mouse_sensitivity", "7"},
      {"key_speed 42 reads as SHIFT, written 54", "key_speed 42\n", "key_speed", "54"},
      {"74 kept while the binding holds MINUS", "key_fire 74\n", "key_fire", "74"},
      {"200 gives no key, kept", "key_fire 200\n", "key_fire", "200"},
      {"-1 gives no key, kept", "key_fire -1\n", "key_fire", "-1"},
      {"octal", "mouse_sensitivity 010\n", "mouse_sensitivity", "8"},
      {"hexadecimal lowercase", "mouse_sensitivity 0x10\n", "mouse_sensitivity", "16"},
      {"hexadecimal uppercase X", "mouse_sensitivity 0X10\n", "mouse_sensitivity", "16"},
      {"negative", "mouse_sensitivity -5\n", "mouse_sensitivity", "-5"},
      {"no number reads as 0", "mouse_sensitivity fast\n", "mouse_sensitivity", "0"},
      {"characters after the number ignored", "mouse_sensitivity 12abc\n", "mouse_sensitivity", "12"},
      {"unquoted string loses first and last", "chatmacro0 abc\n", "chatmacro0", "\"b\""},
      {"quotes inside are kept", "chatmacro0 \"say \"hi\" now\"\n", "chatmacro0", "\"say \"hi\" now\""},
      {"one-character string is empty", "chatmacro0 x\n", "chatmacro0", "\"\""},
      {"trailing spaces stay", "chatmacro0 \"a\"  \n", "chatmacro0", "\"a\" \""},
      {"duplicates: the last wins", "sfx_volume 3\nsfx_volume 4\n", "sfx_volume", "4"},
      {"missing final line feed", "sfx_volume 6", "sfx_volume", "6"},
      {"blank lines and indentation", "\n\n   sfx_volume    2\n\n", "sfx_volume", "2"},
      {"key case matters", "SFX_VOLUME 1\n", "sfx_volume", "8"},
      {"unknown keys are dropped", "no_such_key 1\nsfx_volume 5\n", "sfx_volume", "5"},
      {"a key alone takes the next line as its value", "sfx_volume\n7\n", "sfx_volume", "7"},
  };
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The order matters: restoring removes what the previous case set, and the startup strings go
    // in before the load so that the file has the last word.
    RestoreBuiltInConfig();
    FillStartupDefaults();
    Load(c.main_file);
    Save();
    EXPECT_EQ(WrittenValue(SavedMain(), c.key), c.written);
  }
}

TEST_F(ConfigFileTest, AKeyAloneWithAnUnknownKeyLosesBothLines) {
  // The gap between a key and its value may run over a line feed. "bogus" uses up the second line
  // this way, and the reader is back in step at music_volume.
  Load("bogus\nsfx_volume 3\nmusic_volume 4\n");
  EXPECT_EQ(sfxVolume, 8);  // "sfx_volume 3" became the value of "bogus"
  EXPECT_EQ(musicVolume, 4);
}

TEST_F(ConfigFileTest, KeyTranslationFollowsTheBindingNotTheFile) {
  // Read as 74 (keypad minus), changed away and back: still written as 74.
  Load("key_fire 74\nkey_use 74\n");
  EXPECT_EQ(key_fire, KEY_MINUS);
  // What counts is the binding at the time of the save. It again equals what 74 was read as, so
  // the detour through 'a' leaves no trace and the number from the file is used.
  key_fire = 'a';
  key_fire = KEY_MINUS;
  key_up = KEY_MINUS;  // never read from the file: the first scan code of MINUS
  key_use = 'b';       // changed for good: its own scan code
  FillStartupDefaults();
  Save();
  EXPECT_EQ(WrittenValue(SavedMain(), "key_fire"), "74");
  EXPECT_EQ(WrittenValue(SavedMain(), "key_up"), "12");
  EXPECT_EQ(WrittenValue(SavedMain(), "key_use"), "48");
}

// The file is stable here although the binding is not: 'A' is saved as 65, 65 loads as F7, and F7
// is saved as 65 again.
TEST_F(ConfigFileTest, KeyCodesWithoutAScanCodeAreWrittenAsThemselves) {
  key_fire = 'A';  // no scan code gives an uppercase letter
  FillStartupDefaults();
  Save();
  EXPECT_EQ(WrittenValue(SavedMain(), "key_fire"), "65");

  // Reading it back goes through the table (65 is F7) and writes the same number again.
  const std::string first = SavedMain();
  RestoreBuiltInConfig();
  FillStartupDefaults();
  Load(first);
  EXPECT_EQ(key_fire, KEY_F7);
  Save();
  EXPECT_EQ(SavedMain(), first);
}

TEST_F(ConfigFileTest, ShiftIsAlwaysWritten54) {
  // Unlike 74 for MINUS, the 42 from the file is not kept. Using key_fire as well shows that this
  // follows from the key, not from the setting that holds it.
  Load("key_speed 42\nkey_fire 42\n");
  EXPECT_EQ(key_speed, KEY_RSHIFT);
  FillStartupDefaults();
  Save();
  EXPECT_EQ(WrittenValue(SavedMain(), "key_speed"), "54");
  EXPECT_EQ(WrittenValue(SavedMain(), "key_fire"), "54");
}

TEST_F(ConfigFileTest, FloatsAndHexadecimal) {
  // The hexadecimal setting accepts a signed decimal. -1 has all 32 bits set, so it is written as
  // 0xffffffff; the float gets six decimals.
  Load("", "mouse_acceleration 2\nopl_io_port -1\n");
  EXPECT_FLOAT_EQ(mouse_acceleration, 2.0f);
  EXPECT_EQ(opl_io_port, -1);
  FillStartupDefaults();
  Save();
  EXPECT_EQ(WrittenValue(SavedExtra(), "mouse_acceleration"), "2.000000");
  EXPECT_EQ(WrittenValue(SavedExtra(), "opl_io_port"), "0xffffffff");

  RestoreBuiltInConfig();
  // Parsing a float stops at the first character that does not fit, so 1.5x gives 1.5. 0x280 is 2
  // * 256 + 8 * 16 = 640.
  Load("", "mouse_acceleration 1.5x\nopl_io_port 0x220\nscreen_width 0x280\n");
  EXPECT_FLOAT_EQ(mouse_acceleration, 1.5f);
  EXPECT_EQ(opl_io_port, 0x220);
  EXPECT_EQ(screen_width, 640);  // both integer types accept both notations
}

// Each type's extreme values are written exactly as the C library's "%i", "0x%x" and "%f" write
// them, and a string as itself between quotes, whatever it holds but a line break (below).
TEST_F(ConfigFileTest, ExtremeValuesAreWrittenAsPrintfWritesThem) {
  // Each slot stands for one setting of that type, chosen in the switch below.
  enum class Slot { kInt, kHex, kKey, kFloat, kString };
  struct Case {
    Slot slot;
    // A double holds each 32-bit integer and each float exactly, so one field serves all number
    // slots without loss.
    double number;        // the value of a number slot
    const char* text;     // the value of the string slot
    const char* written;  // the value column, pinned where the form is worth spelling out
  };
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double kInfinity = std::numeric_limits<double>::infinity();
  // A null `written` leaves the comparison to snprintf alone, as for NaN and the infinities. The
  // float inputs are narrowed first: 16777217 is 2^24 + 1, which a float cannot hold, so
  // 16777216.000000 is expected.
  const Case kCases[] = {
      {Slot::kInt, INT32_MIN, nullptr, "-2147483648"},
      {Slot::kInt, INT32_MAX, nullptr, "2147483647"},
      {Slot::kInt, 0, nullptr, "0"},
      {Slot::kInt, -1, nullptr, "-1"},
      {Slot::kInt, 1000000000, nullptr, nullptr},
      {Slot::kInt, -999999999, nullptr, nullptr},
      {Slot::kHex, INT32_MIN, nullptr, "0x80000000"},
      {Slot::kHex, INT32_MAX, nullptr, "0x7fffffff"},
      {Slot::kHex, -1, nullptr, "0xffffffff"},
      {Slot::kHex, -0x220, nullptr, "0xfffffde0"},
      {Slot::kHex, 0, nullptr, "0x0"},
      {Slot::kHex, 0xabcdef, nullptr, nullptr},
      // Key codes that no scan code gives are written as they are.
      {Slot::kKey, INT32_MIN, nullptr, "-2147483648"},
      {Slot::kKey, INT32_MAX, nullptr, "2147483647"},
      {Slot::kKey, -1, nullptr, "-1"},
      {Slot::kKey, 1000, nullptr, "1000"},
      {Slot::kFloat, 0, nullptr, "0.000000"},
      {Slot::kFloat, -0.0, nullptr, "-0.000000"},
      {Slot::kFloat, 1e30, nullptr, "1000000015047466219876688855040.000000"},
      {Slot::kFloat, std::numeric_limits<float>::max(), nullptr, nullptr},
      {Slot::kFloat, -std::numeric_limits<float>::max(), nullptr, nullptr},
      {Slot::kFloat, std::numeric_limits<float>::denorm_min(), nullptr, "0.000000"},
      {Slot::kFloat, 0.1, nullptr, "0.100000"},
      {Slot::kFloat, -2.5e-7, nullptr, "-0.000000"},
      {Slot::kFloat, 16777217, nullptr, "16777216.000000"},
      {Slot::kFloat, kNan, nullptr, nullptr},
      {Slot::kFloat, kInfinity, nullptr, nullptr},
      {Slot::kFloat, -kInfinity, nullptr, nullptr},
      {Slot::kString, 0, "", "\"\""},
      {Slot::kString, 0, "\"\"", "\"\"\"\""},
      {Slot::kString, 0, nullptr, "\"\""},
  };
  // The case added below stores a pointer into this string, so it has to outlive the loop.
  const std::string long_text(300, 'x');
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  cases.push_back({Slot::kString, 0, long_text.c_str(), nullptr});

  for (const Case& c : cases) {
    RestoreBuiltInConfig();
    FillStartupDefaults();
    // The longest text is the negative float maximum: a sign, 39 digits, a point and 6 decimals,
    // 47 characters and the terminating NUL.
    char number[128];
    std::string expected;
    const char* key = nullptr;
    switch (c.slot) {
      case Slot::kInt:
        key = "screen_width";
        screen_width = static_cast<int>(c.number);
        std::snprintf(number, sizeof number, "%i", screen_width);
        break;
      case Slot::kHex:
        key = "opl_io_port";
        opl_io_port = static_cast<int>(c.number);
        // %x takes an unsigned argument. The cast wraps negative values modulo 2^32, so -0x220
        // becomes 0xfffffde0.
        std::snprintf(number, sizeof number, "0x%x", static_cast<unsigned>(opl_io_port));
        break;
      case Slot::kKey:
        key = "key_right";
        key_right = static_cast<int>(c.number);
        std::snprintf(number, sizeof number, "%i", key_right);
        break;
      case Slot::kFloat:
        key = "mouse_acceleration";
        mouse_acceleration = static_cast<float>(c.number);
        // Formats the variable after narrowing, not c.number, so the expected text carries the
        // same rounding as the setting.
        std::snprintf(number, sizeof number, "%f", static_cast<double>(mouse_acceleration));
        break;
      case Slot::kString:
        key = "player_name";
        // A null text makes the setting unset, not empty; both are expected as two quote marks.
        net_player_name = c.text == nullptr ? std::nullopt : std::optional<std::string>(c.text);
        break;
    }
    // `number` is not filled for a string slot, and this condition keeps it from being read then.
    expected = c.slot == Slot::kString ? "\"" + std::string(c.text == nullptr ? "" : c.text) + "\"" : number;
    SCOPED_TRACE(std::string(key) + " " + expected);
    // Formats in memory, without a file. Of the settings used here, key_right is the one that
    // belongs to the main collection.
    const std::string file = FormatCollection(c.slot == Slot::kKey ? brask_defaults : extra_defaults);
    const std::string written = WrittenValue(file, key);
    EXPECT_EQ(written, expected);
    if (c.written != nullptr) {
      EXPECT_EQ(written, c.written);
    }
  }
}

// A string with a line break in it (from USER, say) is still one line of its setting: each line
// feed is written as a space, and nothing after it becomes a setting. A carriage return ends no
// value, so it is written as it is and reads back intact.
TEST_F(ConfigFileTest, ALineBreakInAStringNeverWritesASettingOfItsOwn) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  // Only the line feed is replaced. In the third case each CR LF pair turns into a carriage return
  // and a space, and the quote inside the name stays.
  const Case kCases[] = {
      {"a line feed", "alice\nfullscreen 0", "\"alice fullscreen 0\""},
      {"a carriage return", "alice\rfullscreen 0", "\"alice\rfullscreen 0\""},
      {"CR LF and a quote", "a\"\r\nscreen_width 17\r\n", "\"a\"\r screen_width 17\r \""},
      {"only line breaks", "\n\n\r", "\"  \r\""},
      {"a carriage return last", "alice\r", "\"alice\r\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RestoreBuiltInConfig();
    FillStartupDefaults();
    net_player_name = c.text;
    Save();
    const std::string saved = SavedExtra();
    // The same total as for an ordinary name: a line feed that got through would add a line.
    EXPECT_EQ(CountLines(saved), 89);
    EXPECT_EQ(WrittenValue(saved, "player_name"), c.written);
    // Read back, the other settings keep their values and the name is what was written.
    RestoreBuiltInConfig();
    Load(SavedMain(), saved);
    // fullscreen and screen_width still have their built-in values, although names in the table
    // contain "fullscreen 0" and "screen_width 17".
    EXPECT_EQ(fullscreen, 1);
    EXPECT_EQ(screen_width, 320);
    // Strips the two quotes as the reader does. The name read back may differ from c.text, since
    // its line feeds are now spaces, but from then on it no longer changes, as the second save
    // shows.
    EXPECT_EQ(net_player_name, c.written.substr(1, c.written.size() - 2));
    Save();
    EXPECT_EQ(SavedExtra(), saved);
  }
}

TEST_F(ConfigFileTest, ParseIntParameter) {
  struct Case {
    const char* text;
    int32_t want;
  };
  // A leading 0 means octal, so "08" stops before the 8 and gives 0. "0xffffffff" fills all 32
  // bits and reads as -1. Text without a number also gives 0, so a caller cannot tell it from a
  // real zero.
  static constexpr Case kCases[] = {
      {"42", 42},        {"010", 8},        {"0x10", 16},      {"0X10", 16},       {"-5", -5},
      {"+7", 7},         {"0xffffffff", -1}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"abc", 0},        {"", 0},           {"0x", 0},         {"9abc", 9},        {"08", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseIntParameter(c.text), c.want);
  }
}

// A number in a file reads as ParseIntParameter reads its text, at the edges of every form too.
TEST_F(ConfigFileTest, NumbersInAFileReadAsParseIntParameterReadsThem) {
  // No results are listed, because the parser itself supplies them. The texts cluster around the
  // change from 9 to 10 digits, the limits of 32 bits signed and unsigned, and numbers too long
  // for 64 bits.
  const std::string kTexts[] = {
      "0", "-0", "00", "07", "08", "010", "-010", "0.5", "0x1f", "0X1F", "0x", "-0x10", "+5", "-", "--5", "-+5", "5abc", "-5-",
      "1", "9", "-9", "999999999", "-999999999", "1000000000", "-1000000000", "2147483647", "2147483648",
      "-2147483648", "-2147483649", "4294967295", "4294967296", "12345678901", "99999999999999999999",
      "-99999999999999999999", "1e3", "12 34", "x12",
      std::string(100, '0') + "17", "-" + std::string(70, '9'), "1" + std::string(70, '0'),
  };
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    RestoreBuiltInConfig();
    // The same text goes to a setting written in decimal and to one written in hexadecimal, since
    // reading must not depend on how a setting is written.
    Load("", "screen_width " + text + "\nopl_io_port " + text + "\n");
    EXPECT_EQ(screen_width, ParseIntParameter(text.c_str()));
    EXPECT_EQ(opl_io_port, ParseIntParameter(text.c_str()));
  }
}

TEST_F(ConfigFileTest, EverySaveWritesEveryEntryOnce) {
  FillStartupDefaults();
  // Duplicates, unknown keys and junk must neither add nor remove lines: the counts depend on the
  // settings, not on what was read.
  Load("sfx_volume 1\nsfx_volume 2\njunk\n\n\nmore junk here\nchatmacro3 \"x\"\n",
       "player_name \"someone\"\nunknown 5\n");
  Save();
  EXPECT_EQ(CountLines(SavedMain()), 43);
  EXPECT_EQ(CountLines(SavedExtra()), 89);
  EXPECT_EQ(WrittenValue(SavedExtra(), "player_name"), "\"someone\"");
}

TEST_F(ConfigFileTest, HostileFilesNeitherCrashNorBreakTheFormat) {
  std::string garbage;
  // 7919 is odd, so the products run through all 256 byte values before repeating, NUL and line
  // feed included. The garbage is the same on each run.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  const std::string long_line(100000, 'v');
  const std::string long_key(200, 'k');
  struct Case {
    const char* name;
    std::string main_file;
  };
  // The s suffix on the NUL case keeps the whole literal; built from a plain char pointer, the
  // string would end at the first NUL.
  const Case kCases[] = {
      {"empty file", ""},
      {"binary garbage", garbage},
      {"NUL bytes", "sfx_volume 4\0junk\nmusic_volume\0 3\n"s},
      {"a very long value", "chatmacro0 \"" + long_line + "\"\n"},
      {"a very long key", long_key + " 1\n"},
      {"only white space", "   \n\t\r\n  "},
      {"a key and no value", "sfx_volume"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RestoreBuiltInConfig();
    FillStartupDefaults();
    Load(c.main_file);
    Save();
    // The first save may drop or change what the input held. Its output is what has to survive a
    // load and a second save unchanged.
    const std::string first = SavedMain();
    EXPECT_EQ(CountLines(first), 43);
    // What the program wrote reads back and writes the same bytes.
    RestoreBuiltInConfig();
    FillStartupDefaults();
    Load(first);
    Save();
    EXPECT_EQ(SavedMain(), first);
  }
}

TEST_F(ConfigFileTest, NulEndsAValueAndLongValuesAreKeptWhole) {
  // The NUL ends the value but not the line: "junk" is skipped up to the line feed, and chatmacro1
  // is read as a setting of its own.
  Load("sfx_volume 4\0junk\nchatmacro1 \""s + std::string(150, 'z') + "\"\n");
  EXPECT_EQ(sfxVolume, 4);
  EXPECT_EQ(chat_macros[1], std::string(150, 'z'));
}

TEST_F(ConfigFileTest, AKeyLongerThan79CharactersIsCutAndMatchesNothing) {
  // The 80th character starts the value, so the item is "sfx_volume..." with value "x 3".
  const std::string key = std::string(79, 'k');
  // What follows the cut is used up as the value, up to the end of that line, so the next line is
  // read normally.
  Load(key + "x 3\nsfx_volume 2\n");
  EXPECT_EQ(sfxVolume, 2);
}

TEST_F(ConfigFileTest, UnsetStringsDifferFromEmptyOnesAndSaveAsEmptyQuotes) {
  // FillStartupDefaults is not called, as it would hide that the macros are unset. Both kinds of
  // string are written as two quote marks, so the difference does not survive a save and a load.
  Load("", "video_driver \"\"\n");
  ASSERT_TRUE(video_driver.has_value());
  EXPECT_EQ(*video_driver, "");
  EXPECT_FALSE(chat_macros[0].has_value());  // the file did not mention it
  net_player_name.reset();
  Save();
  EXPECT_EQ(WrittenValue(SavedMain(), "chatmacro0"), "\"\"");
  EXPECT_EQ(WrittenValue(SavedExtra(), "player_name"), "\"\"");
}

TEST_F(ConfigFileTest, UnreadableFilesKeepTheCurrentValues) {
  // Load is not used because it would create the file. The 3 set next differs from the built-in 8,
  // so a fall back to the defaults would be noticed too.
  brask_defaults.filename = (dir_ / "missing.cfg").string();
  sfxVolume = 3;
  LoadDefaultCollection(&brask_defaults);
  EXPECT_EQ(sfxVolume, 3);
}

TEST_F(ConfigFileTest, SavingToOtherFilesLeavesTheUsersFilesAlone) {
  FillStartupDefaults();
  Load("sfx_volume 2\n", "fullscreen 0\n");
  const std::string main_before = ReadFileBytes(main_path());
  sfxVolume = 9;
  ASSERT_TRUE(M_SaveMainDefaults((dir_ / "tmp.cfg").c_str()));
  ASSERT_TRUE(M_SaveExtraDefaults((dir_ / "extratmp.cfg").c_str()));
  EXPECT_EQ(WrittenValue(ReadFileBytes(dir_ / "tmp.cfg"), "sfx_volume"), "9");
  EXPECT_EQ(WrittenValue(ReadFileBytes(dir_ / "extratmp.cfg"), "fullscreen"), "0");
  EXPECT_EQ(ReadFileBytes(main_path()), main_before);
  // Later loads and saves go by these names, so saving elsewhere must not leave them pointing at
  // the temporary files.
  EXPECT_EQ(brask_defaults.filename, main_path().string());
  EXPECT_EQ(extra_defaults.filename, extra_path().string());
}

TEST_F(ConfigFileTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  const fs::path target = dir_ / "real.cfg";
  WriteFileBytes(target, "sfx_volume 2\n");
  // The link is relative and resolves from its own folder. Renaming a new file onto main_path()
  // itself would turn the link into a plain file, so the save has to replace what it points to.
  fs::create_symlink("real.cfg", main_path());
  UseFiles();
  LoadDefaultCollection(&brask_defaults);
  EXPECT_EQ(sfxVolume, 2);
  sfxVolume = 6;
  FillStartupDefaults();
  ASSERT_TRUE(M_SaveDefaults());
  EXPECT_TRUE(fs::is_symlink(main_path()));
  EXPECT_EQ(WrittenValue(ReadFileBytes(target), "sfx_volume"), "6");
}

TEST_F(ConfigFileTest, ASaveKeepsTheFilesPermissions) {
  FillStartupDefaults();
  Save();
  // The first save creates the file, this narrows its mode to the owner, and the second save has
  // to carry that mode over to the new content.
  fs::permissions(main_path(), fs::perms::owner_read | fs::perms::owner_write);
  Save();
  EXPECT_EQ(fs::status(main_path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ConfigFileTest, AFailedSaveLeavesThePreviousFileAndSaysWhy) {
  FillStartupDefaults();
  Load("sfx_volume 2\n");
  const std::string before = ReadFileBytes(main_path());
  // Memory now differs from the file, so a save that got through would change the bytes compared
  // below.
  sfxVolume = 7;

  // The folder cannot be written: no new file can be made beside the old one.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  std::string err;
  // Root can write to a folder whatever its mode says, so the save must run without privileges.
  // Status 1 means that the save returned false.
  const int status = RunInChild(
      [] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err, /*unprivileged=*/true);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFileBytes(main_path()), before);
  EXPECT_NE(err.find(main_path().string()), std::string::npos) << err;
  EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
  EXPECT_EQ(CountLines(err), 1);
  // The two entries are the main and extra files made by Load; a leftover temporary file would be
  // a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(ConfigFileTest, ASaveCutShortByAFileSizeLimitLeavesThePreviousFile) {
  FillStartupDefaults();
  Load("sfx_volume 2\n");
  const std::string before = ReadFileBytes(main_path());
  sfxVolume = 7;
  std::string err;
  const int status = RunInChild(
      [] {
        // The limit is set in the child, so the test process keeps its own. Going over it also
        // raises SIGXFSZ, which by default ends a process, so getting status 1 and a message
        // requires that signal to be ignored or handled. The limit binds root as well, hence no
        // need to drop privileges.
        const rlimit limit{100, 100};  // far below the 43 lines of a main file
        setrlimit(RLIMIT_FSIZE, &limit);
        return SaveDefaultCollection(&brask_defaults) ? 0 : 1;
      },
      &err, /*unprivileged=*/false);
  EXPECT_EQ(status, 1);
  // Some bytes may be written before the limit is hit, so the old content survives only if the new
  // text goes to a separate file first.
  EXPECT_EQ(ReadFileBytes(main_path()), before);
  EXPECT_NE(err.find(main_path().string()), std::string::npos) << err;
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  // No half-written file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

}  // namespace
