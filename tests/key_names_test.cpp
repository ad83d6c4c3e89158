// Keys by name and the key prompt's rule, as a unit of the settings: the names the keyboard
// dialog shows, the keys found by them, and which keys a binding can come to hold.

#include "key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "txt_keys.h"

namespace {

TEST(KeyNames, NamesCharactersAndWhatThePromptTakes) {
  struct Case {
    int code;
    const char* name;
    bool offered;
  };
  const Case cases[] = {
      {KEY_UPARROW, "UP", true},   {KEY_RCTRL, "CTRL", true}, {'w', "W", true},     {',', ",", true},
      {' ', "SPACE", true},        {'=', "EQUALS", true},     {KEY_ESCAPE, "ESC", false},
      {'W', "W", false},           {0, "?" "?0", true},          {200, "?" "?200", false}, {-1, "?" "?-1", false},
      {KEY_PAUSE, "PAUSE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(KeyName(c.code), c.name);
    EXPECT_EQ(KeyOffered(c.code), c.offered);
  }
  EXPECT_FALSE(KeyPromptTakes(KEY_ESCAPE));
  EXPECT_TRUE(KeyPromptTakes('q'));
  EXPECT_EQ(KeyOfName("ctrl"), KEY_RCTRL);
  EXPECT_EQ(KeyOfName("Equals"), KEY_EQUALS);
  EXPECT_EQ(KeyOfName("w"), std::nullopt);  // a character is not a name
  EXPECT_EQ(KeyOfName("NOSUCHKEY"), std::nullopt);
  // Every named key is found by its name.
  for (int code = 1; code < 256; ++code) {
    const std::string name = KeyName(code);
    if (name.size() > 1 && name.rfind("??", 0) != 0) {
      EXPECT_EQ(KeyOfName(name), code) << name;
    }
  }
}

}  // namespace
