// Code page 437 on a terminal: the Unicode table against the C library's own converter, the
// pictures the font draws for the low codes, and the plain fallback without UTF-8.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <string>

#include "term_cp437.h"

namespace {

// The code point of a UTF-8 text holding exactly one character, or -1.
long DecodeOne(std::string_view s) {
  // An empty text has no lead byte to read, so this check must come before s[0].
  if (s.empty()) return -1;
  const unsigned char b = static_cast<unsigned char>(s[0]);
  // The lead byte alone fixes the length. The size must then match exactly, so both a cut-off
  // character and two characters in a row give -1.
  size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (s.size() != len) return -1;
  // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three. For E2 8C
  // 82 this leaves 2, and adding six bits per further byte gives 0x8C and then 0x2302, the house.
  long cp = len == 1 ? b : b & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    // Every byte after the first must have the form 10xxxxxx.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  return cp;
}

TEST(CodePage437, PrintableBytesAgreeWithTheCLibrarysConverter) {
  // The target encoding comes first, the source second. Failure is reported as -1 cast to the
  // handle type, not as null.
  iconv_t cd = iconv_open("UTF-8", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;  // a control code to the converter, a house to the font
    SCOPED_TRACE(c);
    char in[1] = {static_cast<char>(c)};
    char out[8] = {};
    // iconv advances the pointers and lowers the counts it is given, so it gets copies and the
    // array starts stay available. After the call, the drop in outleft is the number of bytes
    // written.
    char* inp = in;
    char* outp = out;
    size_t inleft = 1;
    size_t outleft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<size_t>(-1));
    EXPECT_EQ(TXT_CP437ToUTF8(static_cast<uint8_t>(c)), std::string(out, sizeof out - outleft));
  }
  iconv_close(cd);
}

TEST(CodePage437, NoByteBecomesAControlCode) {
  // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never end the loop.
  for (int c = 0; c < 0x100; ++c) {
    SCOPED_TRACE(c);
    const std::string_view utf8 = TXT_CP437ToUTF8(static_cast<uint8_t>(c));
    const long cp = DecodeOne(utf8);
    EXPECT_EQ(cp, static_cast<long>(TXT_CP437ToUnicode(static_cast<uint8_t>(c))));
    // This also catches text that is not exactly one character, for which DecodeOne gives -1.
    EXPECT_GE(cp, 0x20);
    EXPECT_FALSE(cp >= 0x7F && cp < 0xA0) << "C1 control or DEL";
    const txt_plain_glyph_t plain = TXT_CP437ToPlain(static_cast<uint8_t>(c));
    // The bounds hold for line-set glyphs too, since those are sent as ordinary ASCII letters
    // after the character set is switched.
    EXPECT_GE(plain.ch, 0x20);
    EXPECT_LE(plain.ch, 0x7E);
  }
}

TEST(CodePage437, LowCodesAreThePicturesTheFontDraws) {
  struct Case { uint8_t c; char32_t want; };
  static constexpr Case kCases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x10, U'►'}, {0x11, U'◄'},
      {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1E, U'▲'},
      {0x1F, U'▼'}, {0x7F, U'⌂'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(TXT_CP437ToUnicode(c.c), c.want);
  }
}

// The flag is as important as the character: 0xC4 and the letter q both give 'q', and only
// line_drawing says whether a line or a letter is meant. All three shades share 'a', so their
// difference in density is lost, and double lines fall back to plain ASCII.
TEST(CodePage437, WithoutUtf8SingleLinesShadesAndTheBlockUseTheLineSet) {
  struct Case { uint8_t c; char ch; bool line; };
  static constexpr Case kCases[] = {
      {0xC4, 'q', true},  {0xB3, 'x', true},  {0xDA, 'l', true},  {0xBF, 'k', true},
      {0xC0, 'm', true},  {0xD9, 'j', true},  {0xC3, 't', true},  {0xB4, 'u', true},
      {0xC2, 'w', true},  {0xC1, 'v', true},  {0xC5, 'n', true},  {0xB0, 'a', true},
      {0xB1, 'a', true},  {0xB2, 'a', true},  {0xDB, '0', true},
      {0xCD, '=', false}, {0xBA, '|', false}, {0xC9, '+', false}, {0xBC, '+', false},
      {'A', 'A', false},  {'q', 'q', false},  {0x00, ' ', false}, {0x07, '*', false},
      {0x1A, '>', false}, {0x1B, '<', false}, {0x18, '^', false}, {0x19, 'v', false},
      {0x82, 'e', false}, {0xFF, ' ', false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    const txt_plain_glyph_t plain = TXT_CP437ToPlain(c.c);
    EXPECT_EQ(plain.ch, c.ch);
    EXPECT_EQ(plain.line_drawing, c.line);
  }
  // Only the single-line pieces, the shades and the full block leave ASCII.
  for (int c = 0; c < 0x100; ++c) {
    const txt_plain_glyph_t plain = TXT_CP437ToPlain(static_cast<uint8_t>(c));
    if (plain.line_drawing) {
      EXPECT_NE(std::string("jklmnqtuvwxa0").find(plain.ch), std::string::npos) << c;
    }
  }
}

TEST(CodePage437, InUtf8TheLineSetStandsInOnlyForItsExactGlyphs) {
  // Each of the twelve the set draws exactly; the other shades and the block are not its own.
  int found = 0;
  for (int c = 0; c < 0x100; ++c) {
    const char letter = TXT_CP437InLineSet(static_cast<uint8_t>(c));
    if (letter == 0) continue;
    ++found;
    SCOPED_TRACE(c);
    const txt_plain_glyph_t plain = TXT_CP437ToPlain(static_cast<uint8_t>(c));
    EXPECT_TRUE(plain.line_drawing);
    EXPECT_EQ(plain.ch, letter) << "the letter a terminal without UTF-8 gets too";
  }
  EXPECT_EQ(found, 12);
  EXPECT_EQ(TXT_CP437InLineSet(0xB1), 'a');
  EXPECT_EQ(TXT_CP437InLineSet(0xC4), 'q');
  EXPECT_EQ(TXT_CP437InLineSet(0xB0), 0) << "the light shade";
  EXPECT_EQ(TXT_CP437InLineSet(0xDB), 0) << "the full block";
  EXPECT_EQ(TXT_CP437InLineSet('q'), 0);
}

}  // namespace
