// Writes the program's window icon as a PNG of a given size, for the desktop's icon theme. The
// icon is enlarged by whole pixels only, so every size shows exactly the picture of the window
// icon; its transparent colour (black) becomes fully transparent, every other pixel opaque.
//
//   quelix_icon_png SIZE OUTPUT.png     (SIZE a whole multiple of the icon's own size)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "png_writer.h"
#include "setup_icon.h"

namespace {

std::vector<uint8_t> ScaledRgba(int scale) {
  const int w = setup_icon_w * scale, h = setup_icon_h * scale;
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = setup_icon_data + 3 * ((y / scale) * setup_icon_w + x / scale);
      const bool transparent = p[0] == 0 && p[1] == 0 && p[2] == 0;
      rgba.insert(rgba.end(), {p[0], p[1], p[2], static_cast<uint8_t>(transparent ? 0 : 255)});
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || setup_icon_w != setup_icon_h || size < setup_icon_w || size % setup_icon_w != 0 ||
      size > 64 * setup_icon_w) {
    std::fprintf(stderr, "%s: the size must be a whole multiple of %d\n", argv[0], static_cast<int>(setup_icon_w));
    return 2;
  }
  const int scale = static_cast<int>(size / setup_icon_w);
  const std::string png = EncodePng(setup_icon_w * scale, setup_icon_h * scale, ScaledRgba(scale));

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << png;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
