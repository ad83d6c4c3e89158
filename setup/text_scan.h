// Scanning configuration text eight bytes at a time: the reader's loops over runs of spaces, over
// keys and over values cost a check per byte otherwise, and most of a file is such runs.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace text_scan {

inline constexpr uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr uint64_t kEveryTopBit = 0x8080808080808080u;

// Word-at-a-time tests need the first byte of the text in the low bits of the word.
inline constexpr bool kWordsWork = std::endian::native == std::endian::little;

inline uint64_t LoadWord(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline void StoreWord(char* at, uint64_t word) { std::memcpy(at, &word, sizeof word); }

// The top bit of each byte of `word` below `n` (at most 128) is set. A byte after such a byte may
// be marked wrongly (the subtraction borrows), so only the lowest mark is exact.
constexpr uint64_t MarkBytesBelow(uint64_t word, uint8_t n) { return (word - kEveryByte * n) & ~word & kEveryTopBit; }

// Marks the bytes equal to `c`, with the same limit.
constexpr uint64_t MarkBytesEqual(uint64_t word, uint8_t c) { return MarkBytesBelow(word ^ (kEveryByte * c), 1); }

// The position (0 to 7) of the lowest mark of a non-zero mark word, or of its first non-zero byte.
inline int FirstMarked(uint64_t marks) { return std::countr_zero(marks) / 8; }

inline bool IsScanfSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first byte from `pos` that is not a space (as scanf counts them), or `end`.
inline const char* SkipSpace(const char* pos, const char* end) {
  constexpr uint64_t kEightSpaces = kEveryByte * ' ';
  while (end - pos >= 8) {
    const uint64_t not_spaces = LoadWord(pos) ^ kEightSpaces;  // zero bytes where the text has ' '
    if (not_spaces == 0) {
      pos += 8;
      continue;
    }
    // The first byte that is not ' ' (which may still be another space).
    if constexpr (kWordsWork) pos += FirstMarked(not_spaces);
    break;
  }
  while (pos != end && IsScanfSpace(*pos)) ++pos;
  return pos;
}

// The first line feed or NUL from `pos`, or `end`.
inline const char* FindLineFeedOrNul(const char* pos, const char* end) {
  if constexpr (kWordsWork) {
    while (end - pos >= 8) {
      const uint64_t word = LoadWord(pos);
      const uint64_t marks = MarkBytesEqual(word, '\n') | MarkBytesBelow(word, 1);
      if (marks != 0) return pos + FirstMarked(marks);
      pos += 8;
    }
  }
  while (pos != end && *pos != '\n' && *pos != '\0') ++pos;
  return pos;
}

// Whether none of the eight bytes at `at` is a control character or a space, which are all below '!'.
inline bool EightPlainBytes(const char* at) { return MarkBytesBelow(LoadWord(at), '!') == 0; }

}  // namespace text_scan
