// Which cells of the screen look different from one frame to the next, so that a refresh
// renders and hands to the display only those. A frame is kept as the cells as they were
// drawn: character and attribute, with the blink already resolved for the phase they were
// drawn in, so that two cells compare equal only when their pixels are the same.
#pragma once

#include "platform_only.h"

#include <cstdint>
#include <span>
#include <vector>

#include "txt_backend.h"

// The rectangles covering every cell that differs between two frames of `width` columns (both
// of the same size): each row's runs of differing cells, a run joined to the one of the row
// above when it spans exactly the same columns. Rows top to bottom; none when nothing differs.
void TXT_ChangedCellRects(std::span<const uint16_t> before, std::span<const uint16_t> after,
                          int width, std::vector<txt_cell_rect_t>* rects);
