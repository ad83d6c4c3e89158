// How the engine splits a response file, as the stand-in engine does it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "standin_args.h"

namespace {

using Args = std::vector<std::string>;

TEST(StandinSplit, WhiteSpaceSeparatesAndQuotesKeepTogether) {
  struct Case {
    const char* name;
    const char* text;
    Args want;
  };
  const Case kCases[] = {
      {"one a line", "-skill 3\n-warp 1\n", {"-skill", "3", "-warp", "1"}},
      {"quoted file name", "-file\n\"my wad.wad\"\n", {"-file", "my wad.wad"}},
      {"quoted option value", "-config \"/tmp/a b.cfg\"\n", {"-config", "/tmp/a b.cfg"}},
      {"quote inside an argument is kept", "a\"b\n", {"a\"b"}},
      {"empty lines give nothing", "\n\n-x\n\n", {"-x"}},
      {"tabs and CR", "-a\t-b\r\n", {"-a", "-b"}},
      {"unterminated quote runs to the end", "\"a b\n", {"a b\n"}},
      {"empty quotes give an empty argument", "\"\"\n", {""}},
      {"nothing", "", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitResponseFile(c.text), c.want);
  }
}

TEST(StandinIwads, MaskHasTheBitsOfThePresentFiles) {
  // A writable array, because mkdtemp replaces the X's in place with the folder's real name.
  char tmpl[] = "/tmp/quelix-iwads-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  EXPECT_EQ(FindIwadMask(dir), 0);
  std::ofstream(dir / "brask.wad").put('x');
  // Creates an empty file, which still counts as present.
  std::ofstream(dir / "krag.wad");
  std::filesystem::create_directory(dir / "tumble.wad");  // a folder is not an IWAD
  // Two files give 12, and the folder named tumble.wad adds no bit.
  EXPECT_EQ(FindIwadMask(dir), 8 | 4);
  std::filesystem::remove_all(dir);
}

}  // namespace
