/*
 * Turns the character byte of a screen cell into what a terminal is sent for it, by table lookup.
 * One table of code points feeds the UTF-8 encodings, built from it at compile time, and the
 * search for line-set letters, so a glyph changed there changes both. The plain look-alikes stand
 * in tables of their own and have to be kept in step by hand. The frame writer's PutGlyph tries
 * the line-set letter before the UTF-8 bytes in a UTF-8 locale, and uses the plain form otherwise.
 * Nothing here changes at run time, so calls may come in any order.
 */
#include "term_cp437.h"

#include <array>

namespace {

// The font's glyphs 0x01-0x1F and 0x7F are the PC's pictures, not control codes.
constexpr char32_t kUnicode[256] = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// What a terminal without UTF-8 shows instead. Lower-case letters of the line-drawing set are
// marked with a leading '@' in this table; everything else is a plain ASCII look-alike.
constexpr const char* kPlain[128] = {
    // 0x80
    "C", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "A", "A",
    "E", "a", "A", "o", "o", "o", "u", "u", "y", "O", "U", "c", "L", "Y", "P", "f",
    "a", "i", "o", "u", "n", "N", "a", "o", "?", "-", "-", "?", "?", "!", "<", ">",
    // 0xB0: the single-line box pieces, the shades and the full block come from the line set
    "@a", "@a", "@a", "@x", "@u", "+", "+", "+", "+", "+", "|", "+", "+", "+", "+", "@k",
    "@m", "@v", "@w", "@t", "@q", "@n", "+", "+", "+", "+", "+", "+", "+", "=", "+", "+",
    "+", "+", "+", "+", "+", "+", "+", "+", "+", "@j", "@l", "@0", "#", "#", "#", "#",
    // 0xE0
    "a", "B", "G", "p", "S", "s", "u", "t", "F", "O", "O", "d", "8", "f", "e", "n",
    "=", "+", ">", "<", "(", ")", "/", "~", "o", ".", ".", "v", "n", "2", "#", " ",
};

// Indexed by the bytes 0x00-0x1F. Each entry has to be printable: byte 27, the left arrow, gives
// '<' where the raw byte would start an escape sequence.
constexpr char kPlainLow[32] = {
    ' ', 'o', 'o', '*', '*', '*', '*', '*', '#', 'o', '#', 'o', 'o', 'd', 'd', '*',
    '>', '<', '|', '!', 'P', 'S', '-', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v',
};

// The length is kept beside the bytes because glyphs differ in size, and PutGlyph takes a size of
// 1 to mean that the terminal may repeat the character.
struct Utf8 {
  char bytes[4];
  uint8_t size;
};

// Handles code points up to U+FFFF, which covers the whole table; a higher one would need a
// four-byte branch. U+2502 becomes E2 94 82: its top four bits, then six, then six.
constexpr Utf8 Encode(char32_t cp) {
  Utf8 out{};
  if (cp < 0x80) {
    out.bytes[0] = static_cast<char>(cp);
    out.size = 1;
  } else if (cp < 0x800) {
    out.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    out.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    out.size = 2;
  } else {
    out.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    out.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    out.size = 3;
  }
  return out;
}

constexpr std::array<Utf8, 256> MakeUtf8Table() {
  std::array<Utf8, 256> table{};
  for (int i = 0; i < 256; ++i) {
    table[i] = Encode(kUnicode[i]);
  }
  return table;
}

constexpr std::array<Utf8, 256> kUtf8 = MakeUtf8Table();

}  // namespace

// The view points into the static table, so it stays valid after the call.
std::string_view TXT_CP437ToUTF8(uint8_t c) {
  return {kUtf8[c].bytes, kUtf8[c].size};
}

char32_t TXT_CP437ToUnicode(uint8_t c) {
  return kUnicode[c];
}

txt_plain_glyph_t TXT_CP437ToPlain(uint8_t c) {
  if (c < 0x20) {
    return {kPlainLow[c], false};
  }
  // Has to come before the ASCII range below, which would let this control byte through.
  if (c == 0x7F) {
    return {'^', false};
  }
  if (c < 0x80) {
    return {static_cast<char>(c), false};
  }
  // Here c is at least 0x80, so the index is 0-127. Byte 0xB3 finds "@x" and gives 'x' from the
  // line set; a real '@' (0x40) has already returned above.
  const char* plain = kPlain[c - 0x80];
  if (plain[0] == '@') {
    return {plain[1], true};
  }
  return {plain[0], false};
}

char TXT_CP437InLineSet(uint8_t c) {
  // The set's letters and the characters VT100 terminals draw for them.
  struct Letter {
    char letter;
    char32_t shown;
  };
  // The same twelve letters are passed to AcsKeeps in TXT_DetectTerminalCaps: one added here has
  // to be checked there too.
  static constexpr Letter kLetters[] = {
      {'a', U'\u2592'}, {'j', U'\u2518'}, {'k', U'\u2510'}, {'l', U'\u250C'},
      {'m', U'\u2514'}, {'n', U'\u253C'}, {'q', U'\u2500'}, {'t', U'\u251C'},
      {'u', U'\u2524'}, {'v', U'\u2534'}, {'w', U'\u252C'}, {'x', U'\u2502'},
  };
  for (const Letter& l : kLetters) {
    // Only an exact glyph counts: 0xB1 gives 'a', while 0xB0 and 0xB2 give 0, although
    // TXT_CP437ToPlain shows all three shades as 'a'.
    if (l.shown == kUnicode[c]) {
      return l.letter;
    }
  }
  return 0;
}
