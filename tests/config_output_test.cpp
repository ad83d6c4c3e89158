// What quelix-config prints, as a unit: a setting's line of `list`, and JSON that stays JSON
// whatever bytes a file holds.

#include "config_output.h"

#include <cmath>
#include <limits>
#include <string>

#include "config_test_support.h"

namespace {

class ConfigOutputTest : public ConfigTest {};

TEST_F(ConfigOutputTest, AListLineIsTheFileAndTheLineTheStoreWrites) {
  EXPECT_EQ(ListLine(*FindSetting("mouse_sensitivity")), "main  mouse_sensitivity             5");
  EXPECT_EQ(ListLine(*FindSetting("autoadjust_video_settings")), "extra autoadjust_video_settings     1");
  chat_macros[1] = "a\nb";
  EXPECT_EQ(ListLine(*FindSetting("chatmacro1")), "main  chatmacro1                    \"a b\"");
}

TEST(ConfigOutput, JsonStringsEscapeWhatJsonMustAndKeepUtf8) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"tab\there", "\"tab\\u0009here\""},
      {"\x7f", "\"\\u007f\""},
      {"Zo\xc3\xab", "\"Zo\xc3\xab\""},            // UTF-8 stays as it is
      {"caf\xe9", "\"caf\\u00e9\""},                // a lone ISO 8859-1 byte becomes its character
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // an encoded surrogate is no UTF-8
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // above U+10FFFF
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},           // an overlong form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonString(c.text), c.json);
  }
}

TEST(ConfigOutput, JsonValuesAreNumbersWhereJsonHasThem) {
  EXPECT_EQ(JsonValue(DEFAULT_INT, 5, "5"), "5");
  EXPECT_EQ(JsonValue(DEFAULT_KEY, KEY_UPARROW, "72"), "72");
  EXPECT_EQ(JsonValue(DEFAULT_INT_HEX, 0x388, "0x388"), "904");
  EXPECT_EQ(JsonValue(DEFAULT_INT_HEX, -1, "0xffffffff"), "-1");
  EXPECT_EQ(JsonValue(DEFAULT_FLOAT, 2.0f, "2.000000"), "2.000000");
  EXPECT_EQ(JsonValue(DEFAULT_FLOAT, std::numeric_limits<float>::infinity(), "inf"), "\"inf\"");
  EXPECT_EQ(JsonValue(DEFAULT_STRING, std::optional<std::string>("Ann"), "\"Ann\""), "\"Ann\"");
  EXPECT_EQ(JsonValue(DEFAULT_STRING, std::optional<std::string>(), "\"\""), "\"\"");
  EXPECT_EQ(JsonObject({}), "{}");
  EXPECT_EQ(JsonObject({{"a", "1"}, {"b", "\"x\""}}), "{\n  \"a\": 1,\n  \"b\": \"x\"\n}");
}

}  // namespace
