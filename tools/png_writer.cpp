/*
 * Assembles a whole PNG in memory. EncodePng flattens the picture into rows, each behind a filter
 * byte, StoredZlib wraps them without compressing, and PutChunk frames each part with its length
 * and CRC. The only shared state is the constant CRC table.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Works from the lowest bit up, as PNG's CRC-32 does; 0xedb88320 is its polynomial with the
    // bits reversed.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(const std::string& bytes, std::size_t from) {
  uint32_t c = 0xffffffffu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    c = kCrcTable[(c ^ static_cast<uint8_t>(bytes[i])) & 0xff] ^ (c >> 8);
  }
  return c ^ 0xffffffffu;
}

uint32_t Adler32(const std::string& bytes) {
  uint32_t a = 1, b = 0;
  for (char ch : bytes) {
    // Without the cast, a byte of 0xff would count as -1 where char is signed. The modulus keeps
    // both sums below 65536, so they fit the two halves of the result.
    a = (a + static_cast<uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// A chunk's CRC covers its type and data, not its length.
void PutChunk(std::string& out, const char (&type)[5], const std::string& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.append(type, 4);
  out += data;
  // The CRC is computed before its own four bytes are appended, so it does not cover itself.
  PutBigEndian32(out, Crc32(out, type_at));
}

// A zlib stream of stored deflate blocks; a stored block holds at most 65535 bytes.
std::string StoredZlib(const std::string& raw) {
  constexpr std::size_t kMaxBlock = 65535;
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // The body runs at least once, so empty input still gets its final block. 70000 bytes give a
  // block of 65535 with flag 0, then one of 4465 with flag 1, whose length bytes are 71 11 and
  // complement 8e ee.
  do {
    const std::size_t n = std::min(kMaxBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    out.push_back(last ? '\x01' : '\x00');
    out.push_back(static_cast<char>(n & 0xff));
    out.push_back(static_cast<char>(n >> 8));
    out.push_back(static_cast<char>(~n & 0xff));
    out.push_back(static_cast<char>((~n >> 8) & 0xff));
    out.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  PutBigEndian32(out, Adler32(raw));
  return out;
}

}  // namespace

std::string EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  assert(width > 0 && height > 0 && "a PNG needs at least one pixel");
  const auto row_bytes = static_cast<std::size_t>(width) * 4;
  assert(rgba.size() == row_bytes * static_cast<std::size_t>(height) && "pixel data does not fit the size");

  std::string raw;
  raw.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');  // filter type None
    raw.append(reinterpret_cast<const char*>(rgba.data()) + static_cast<std::size_t>(y) * row_bytes, row_bytes);
  }

  std::string header;
  PutBigEndian32(header, static_cast<uint32_t>(width));
  PutBigEndian32(header, static_cast<uint32_t>(height));
  // The explicit length is needed because the bytes include zeros, at which a plain literal would
  // end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace

  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", "");
  return png;
}
