// Encodes an RGBA picture as a PNG file: 8 bits a channel, no filtering, and the image data in
// stored (uncompressed) deflate blocks, which every PNG reader accepts and which needs no
// compression library. Meant for small pictures such as icons.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// `rgba` holds `width` * `height` pixels, rows top first, 4 bytes a pixel (red, green, blue,
// alpha). Answers the bytes of the whole file.
std::string EncodePng(int width, int height, std::span<const uint8_t> rgba);
