// Code page 437 as a terminal shows it: each of the 256 character bytes of a cell as the
// Unicode character the screen's font draws (for terminals in a UTF-8 locale), and as a plain
// byte (for the others), either from the VT100 line-drawing set or an ASCII look-alike. No
// entry is ever a control byte: the toolkit draws arrows with codes 24-27, and 27 is Escape.
#pragma once

#include "platform_only.h"

#include <cstdint>
#include <string_view>

// The UTF-8 encoding of the character shown for byte c (1 to 3 bytes). Cell byte 0 is a space.
std::string_view TXT_CP437ToUTF8(uint8_t c);

// The Unicode code point shown for byte c.
char32_t TXT_CP437ToUnicode(uint8_t c);

// A cell byte for a terminal without UTF-8: ch is printable ASCII (0x20-0x7E); when
// line_drawing is set it is to be shown from the VT100 line-drawing set (ESC ( 0).
struct txt_plain_glyph_t {
  char ch;
  bool line_drawing;
};

txt_plain_glyph_t TXT_CP437ToPlain(uint8_t c);

// The letter of the VT100 line-drawing set whose glyph is exactly the character shown for byte
// c (the single-line box pieces and the medium shade), or 0 when the set has none: a terminal in
// a UTF-8 locale that also keeps the set can show these as one byte each.
char TXT_CP437InLineSet(uint8_t c);
