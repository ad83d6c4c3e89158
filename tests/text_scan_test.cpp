// The word-at-a-time scans of configuration text stop where a scan byte by byte stops: at every
// position within and across the eight-byte words, next to the bytes that look alike to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "text_scan.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* SkipSpaceByByte(const char* pos, const char* end) {
  while (pos != end && IsSpace(*pos)) ++pos;
  return pos;
}

const char* FindLineFeedOrNulByByte(const char* pos, const char* end) {
  while (pos != end && *pos != '\n' && *pos != '\0') ++pos;
  return pos;
}

// Bytes around the ones the scans look for: the other spaces and controls, '!' (just above the
// space), bytes with the top bit set, and ones that differ from a space or a line feed by one bit.
constexpr char kStops[] = {'\0', '\n', ' ', '\t', '\r', '\v', '\f', '\x01', '\x0b', '\x1f', '!',
                           '\x80', '\xa0', '\x8a', '\xff', '\x0a' ^ 1, '\x20' ^ 0x40, 'k'};

// Each text is a run of `filler` bytes with `stop` at `at`, in a buffer exactly as long as the
// text, so that AddressSanitizer sees any read past the end.
TEST(TextScanTest, WordScansStopWhereByteScansStop) {
  for (const char filler : {' ', 'a', '\t', '\x7f', '\xc3'}) {
    for (std::size_t length = 0; length <= 26; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        for (const char stop : kStops) {
          std::string text(length, filler);
          if (at < length) text[at] = stop;
          const auto bytes = std::make_unique<char[]>(length);
          std::copy(text.begin(), text.end(), bytes.get());
          const char* const begin = bytes.get();
          const char* const end = begin + length;
          SCOPED_TRACE(testing::Message() << "filler " << int(filler) << ", length " << length << ", byte "
                                          << int(stop) << " at " << at);
          EXPECT_EQ(text_scan::SkipSpace(begin, end) - begin, SkipSpaceByByte(begin, end) - begin);
          EXPECT_EQ(text_scan::FindLineFeedOrNul(begin, end) - begin, FindLineFeedOrNulByByte(begin, end) - begin);
          // From every start inside the text, too, which moves the stop within the first word.
          for (std::size_t from = 1; from < length && from <= 9; ++from) {
            EXPECT_EQ(text_scan::SkipSpace(begin + from, end) - begin, SkipSpaceByByte(begin + from, end) - begin);
            EXPECT_EQ(text_scan::FindLineFeedOrNul(begin + from, end) - begin,
                      FindLineFeedOrNulByByte(begin + from, end) - begin);
          }
        }
      }
    }
  }
}

// Which of eight bytes are plain, and where the first mark is, for bytes below and at the limit.
TEST(TextScanTest, MarksFindTheFirstByteBelowTheLimit) {
  for (int position = 0; position < 8; ++position) {
    for (const int below : {0x00, 0x09, 0x0a, 0x1f, 0x20}) {
      char bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = i < position ? '!' : (i == position ? static_cast<char>(below) : '\x05');
      SCOPED_TRACE(testing::Message() << "byte " << below << " at " << position);
      const uint64_t marks = text_scan::MarkBytesBelow(text_scan::LoadWord(bytes), '!');
      ASSERT_NE(marks, 0u);
      if constexpr (text_scan::kWordsWork) {
        EXPECT_EQ(text_scan::FirstMarked(marks), position);
      }
    }
  }
  const char plain[8] = {'!', '~', '\x7f', '\x80', '\xff', 'z', '0', '\xa0'};
  EXPECT_EQ(text_scan::MarkBytesBelow(text_scan::LoadWord(plain), '!'), 0u);
}

}  // namespace
