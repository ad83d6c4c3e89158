// --help and --version: which command lines ask for them, and what each answers.
#include "usage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Kept apart from the expected text so that a case can also ask for no answer at all, which the
// function reports as an empty optional.
enum class Want { kNothing, kUsage, kVersion };

TEST(InformationRequested, OnlyTheExactArgumentsAfterTheProgramsOwnPathAsk) {
  struct Case {
    const char* name;
    std::vector<const char*> argv;
    Want want;
  };
  const Case cases[] = {
      {"no arguments", {"quelix-setup"}, Want::kNothing},
      {"--help", {"quelix-setup", "--help"}, Want::kUsage},
      {"--version after other options", {"quelix-setup", "-config", "a.cfg", "--version"}, Want::kVersion},
      {"the first of the two wins", {"quelix-setup", "--version", "--help"}, Want::kVersion},
      {"letter case counts", {"quelix-setup", "--HELP", "-Version"}, Want::kNothing},
      {"a longer word is an engine argument", {"quelix-setup", "--helpme", "-help"}, Want::kNothing},
      {"the program's own path is not an argument", {"--help"}, Want::kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The vector has no null entry after its last argument, unlike the argv given to main, so the
    // count alone marks the end.
    const auto answer = InformationRequested(static_cast<int>(c.argv.size()), c.argv.data());
    switch (c.want) {
      case Want::kNothing:
        EXPECT_FALSE(answer.has_value());
        break;
      case Want::kUsage:
        // An ASSERT leaves the test at once, so the empty optional is never dereferenced below.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, UsageText());
        break;
      case Want::kVersion:
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, VersionText());
        break;
    }
  }
}

TEST(InformationRequested, TheUsageNamesEveryOptionAndWhereOtherArgumentsGo) {
  const std::string usage = UsageText();
  // Each entry is looked up as one unbroken substring, so a line break inside a phrase such as
  // "passed on to the engine" would fail; order and surrounding words are free.
  for (const char* word : {"-config FILE", "-extraconfig FILE", "--help", "--version", "HOME", "TMPDIR",
                           "SDL_VIDEODRIVER", "TEXTSCREEN_BACKEND", "passed on to the engine"}) {
    SCOPED_TRACE(word);
    EXPECT_NE(usage.find(word), std::string::npos);
  }
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix:
  // more text may follow the version.
  EXPECT_EQ(VersionText().rfind("quelix-setup 1.6.0", 0), 0u);
}

}  // namespace
