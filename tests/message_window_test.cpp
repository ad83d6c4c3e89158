// How a message window breaks long lines (a file name can be longer than the screen).
#include "message_window.h"

#include <gtest/gtest.h>

namespace {

TEST(WrapLine, BreaksAfterTheLastSpaceOrSlashThatFitsAndLosesNothingElse) {
  struct Case {
    const char* name;
    const char* line;
    std::size_t width;
    std::vector<std::string> want;
  };
  // In "save /a/b c" at width 8, the first eight characters are "save /a/"; the slash at index 7
  // lies beyond the space at index 4, so the break comes after it and "b c" remains. A slash stays
  // at the end of its piece, while spaces at a break are dropped.
  const Case cases[] = {
      {"a line that fits", "Failed to save a: Is a directory", 40, {"Failed to save a: Is a directory"}},
      {"an empty line stays one line", "", 10, {""}},
      {"at a space, which goes", "one two three", 8, {"one two", "three"}},
      {"at a slash, which stays", "/home/player/.quelix/default.cfg", 14, {"/home/player/", ".quelix/", "default.cfg"}},
      {"the nearer of the two", "save /a/b c", 8, {"save /a/", "b c"}},
      {"a word longer than the width is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"spaces at a break go", "a    b", 2, {"a", "b"}},
      {"exactly the width", "abcd", 4, {"abcd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapLine(c.line, c.width), c.want);
  }
}

TEST(WrapLine, EveryPieceFitsTheMessageWidth) {
  // The run of 200 x's has no space or slash, so any width below 200 forces a cut inside it.
  const std::string path = "/tmp/" + std::string(200, 'x') + "/a folder with spaces/default.cfg: Is a directory";
  for (const std::string& piece : WrapLine("Failed to save " + path, kMessageWidth)) {
    EXPECT_LE(piece.size(), kMessageWidth) << piece;
  }
}

}  // namespace
