// Which cells of the screen look different from one frame to the next, so that a refresh
// renders and hands to the display only those. A frame is kept as the cells as they were
// drawn: character and attribute, with the blink already resolved for the phase they were
// drawn in, so that two cells compare equal only when their pixels are the same.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A rectangle of cells: columns x .. x+w-1 of rows y .. y+h-1.
struct txt_cell_rect_t {
  int x;
  int y;
  int w;
  int h;
  friend bool operator==(const txt_cell_rect_t&, const txt_cell_rect_t&) = default;
};

// A cell as it is drawn: the character in the low byte, the attribute in the high one. A
// blinking cell shows its glyph without the blink bit in the visible phase; in the hidden
// phase it is only its background, whatever its character, and keeps the blink bit so that it
// never equals a cell shown with a glyph.
inline uint16_t TXT_ShownCell(unsigned char ch, unsigned char attr, bool blink_visible) {
  if ((attr & 0x80) == 0 || blink_visible) {
    return static_cast<uint16_t>(ch | (attr & 0x7F) << 8);
  }
  const unsigned bg = (attr >> 4) & 0x07;
  return static_cast<uint16_t>((0x80 | bg << 4 | bg) << 8);
}

// The rectangles covering every cell that differs between two frames of `width` columns (both
// of the same size): each row's runs of differing cells, a run joined to the one of the row
// above when it spans exactly the same columns. Rows top to bottom; none when nothing differs.
void TXT_ChangedCellRects(std::span<const uint16_t> before, std::span<const uint16_t> after,
                          int width, std::vector<txt_cell_rect_t>* rects);
