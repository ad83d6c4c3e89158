/*
 * Checks that M_CheckParm returns the argv index of the first argument equal to the option apart
 * from case, or 0 when none is.
 */
#include <gtest/gtest.h>

#include "config_test_support.h"
#include "m_argv.h"

namespace {

TEST(CheckParm, FindsTheFirstMatchIgnoringCaseAndNeverTheProgramName) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> args;
    const char* option;
    int32_t want;
  };
  // Index 0 belongs to the program name, so {"x", "-CONFIG", "a.cfg"} gives 2.
  const Case kCases[] = {
      {"plain", {"-config", "a.cfg"}, "-config", 1},
      {"capitals", {"x", "-CONFIG", "a.cfg"}, "-config", 2},
      {"mixed case", {"-ConFig"}, "-config", 1},
      {"first of two", {"-config", "a", "-config", "b"}, "-config", 1},
      {"absent", {"-extraconfig", "e"}, "-config", 0},
      {"no arguments", {}, "-config", 0},
      {"prefix is not a match", {"-configx"}, "-config", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetCommandLine(c.args);
    EXPECT_EQ(M_CheckParm(c.option), c.want);
  }

  // A program started under the name "-config" does not see the option.
  SetCommandLine({});
  std::string name = "-config";
  char* argv[] = {name.data(), nullptr};
  myargc = 1;
  myargv = argv;
  EXPECT_EQ(M_CheckParm("-config"), 0);
  // myargv still points at the local array, so the globals are reset before it goes out of scope.
  SetCommandLine({});
}

}  // namespace
