/*
 * Compares two frames row by row and grows rectangles downwards, each run of differing cells
 * either lengthening a rectangle that ends on the row above or starting a new one.
 */
#include "sdl_changed_cells.h"

#include <cassert>
#include <cstddef>
#include <cstring>

void TXT_ChangedCellRects(std::span<const uint16_t> before, std::span<const uint16_t> after,
                          int width, std::vector<txt_cell_rect_t>* rects) {
  assert(before.size() == after.size() && width > 0);
  rects->clear();
  const int rows = static_cast<int>(after.size()) / width;
  // The rectangles that reach the row above, by their index in the list: only they can grow.
  // Kept from call to call, so that a frame allocates nothing.
  static thread_local std::vector<std::size_t> open;
  static thread_local std::vector<std::size_t> reaching;
  open.clear();
  for (int y = 0; y < rows; ++y) {
    reaching.clear();
    const uint16_t* old_row = before.data() + static_cast<std::size_t>(y) * width;
    const uint16_t* new_row = after.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(old_row, new_row, sizeof *old_row * static_cast<std::size_t>(width)) == 0) {
      // An unchanged row ends every open rectangle; without this a run further down could join one
      // across the gap.
      open.clear();
      continue;
    }
    int x = 0;
    while (x < width) {
      if (old_row[x] == new_row[x]) {
        ++x;
        continue;
      }
      const int x1 = x;
      while (x < width && old_row[x] != new_row[x]) {
        ++x;
      }
      std::size_t index = rects->size();
      // Both x and width must match: changes in columns 3 to 5 of rows 4 and 5 give {3, 4, 3, 2},
      // whereas columns 3 to 6 on row 5 start a second rectangle.
      for (std::size_t i : open) {
        txt_cell_rect_t& r = (*rects)[i];
        if (r.x == x1 && r.w == x - x1) {
          ++r.h;
          index = i;
          break;
        }
      }
      if (index == rects->size()) {
        rects->push_back({x1, y, x - x1, 1});
      }
      reaching.push_back(index);
    }
    open.swap(reaching);
  }
}
