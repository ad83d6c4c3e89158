// Scroll panes.
#include "txt_scrollpane.h"

#include <algorithm>
#include <cassert>

#include "txt_gui.h"
#include "txt_keys.h"
#include "txt_sdl.h"
#include "txt_table.h"

// The pane moves its child rather than the view: layout places the child at the view's corner
// minus the scroll offsets, and drawing clips it to the view. Key and mouse handlers mostly just
// change the offsets, and the next layout clamps them and repositions the child. Sizing has to
// come before layout, because the need for bars and the scroll range both follow from the child's
// size. Bars lie outside the view, so they enlarge the widget and never shrink the visible area.
static_assert(txt_widget_record<txt_scrollpane_t>);

namespace {

constexpr int kWheelRows = 3;

int FullWidth(const txt_scrollpane_t* pane) {
  return pane->child != nullptr ? static_cast<int>(pane->child->w) : 0;
}

int FullHeight(const txt_scrollpane_t* pane) {
  return pane->child != nullptr ? static_cast<int>(pane->child->h) : 0;
}

bool NeedsHorizBar(const txt_scrollpane_t* pane) {
  // Compared with the view alone: the other bar takes no column from it, so one bar never makes
  // the other necessary.
  return pane->w < FullWidth(pane);
}

bool NeedsVertBar(const txt_scrollpane_t* pane) {
  return pane->h < FullHeight(pane);
}

void SanityCheckScrollbars(txt_scrollpane_t* pane) {
  if (NeedsHorizBar(pane)) {
    // The test above keeps the upper bound positive, as std::clamp needs. For a child 50 wide in a
    // view of 20 the range is 0 to 30, so an offset of 33 becomes 30.
    pane->x = std::clamp(pane->x, 0, FullWidth(pane) - pane->w);
  } else {
    pane->x = 0;
  }
  if (NeedsVertBar(pane)) {
    pane->y = std::clamp(pane->y, 0, FullHeight(pane) - pane->h);
  } else {
    pane->y = 0;
  }
}

void TXT_ScrollPaneSizeCalc(txt_widget_t* widget) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  if (pane->child != nullptr) {
    // The child is measured first, because the expanding sides and both bar tests read its size.
    TXT_CalcWidgetSize(pane->child);
  }
  if (pane->expand_w != 0) {
    // An expanding side equals the child's, so its bar never appears.
    pane->w = FullWidth(pane);
  }
  if (pane->expand_h != 0) {
    pane->h = FullHeight(pane);
  }
  widget->w = static_cast<uint32_t>(std::max(pane->w, 0));
  widget->h = static_cast<uint32_t>(std::max(pane->h, 0));
  if (NeedsHorizBar(pane)) {
    // The horizontal bar takes a row and the vertical one a column: a 40 x 10 view of a 60 x 10
    // child makes a widget of 40 x 11.
    ++widget->h;
  }
  if (NeedsVertBar(pane)) {
    ++widget->w;
  }
}

void TXT_ScrollPaneLayout(txt_widget_t* widget) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  // Must precede the placement below, or an offset left out of range would put the child in the
  // wrong place.
  SanityCheckScrollbars(pane);
  if (pane->child != nullptr) {
    pane->child->x = widget->x - pane->x;
    // With the view at row 5 and an offset of 3, the child starts at row 2 and its row 3 lands on
    // the view's first row.
    pane->child->y = widget->y - pane->y;
    TXT_LayoutWidget(pane->child);
  }
}

void TXT_ScrollPaneDrawer(txt_widget_t* widget, int selected) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  if (NeedsHorizBar(pane)) {
    // Drawn before the clip area is pushed, since the bar lies just outside the view and would be
    // cut away.
    TXT_DrawHorizScrollbar(widget->x, widget->y + pane->h, pane->w, pane->x,
                           FullWidth(pane) - pane->w);
  }
  if (NeedsVertBar(pane)) {
    TXT_DrawVertScrollbar(widget->x + pane->w, widget->y, pane->h, pane->y,
                          FullHeight(pane) - pane->h);
  }
  // The child is drawn through the view only.
  TXT_PushClipArea(widget->x, widget->x + pane->w, widget->y, widget->y + pane->h);
  if (pane->child != nullptr) {
    TXT_DrawWidget(pane->child, selected);
  }
  TXT_PopClipArea();
}

// A pane that can scroll can always take the focus.
int TXT_ScrollPaneSelectable(txt_widget_t* widget) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  if (NeedsHorizBar(pane) || NeedsVertBar(pane)) {
    return 1;
  }
  return pane->child != nullptr ? TXT_SelectableWidget(pane->child) : 0;
}

bool IsScrollKey(int key) {
  switch (key) {
    case KEY_LEFTARROW:
    case KEY_UPARROW:
    case KEY_RIGHTARROW:
    case KEY_DOWNARROW:
    case KEY_PGUP:
    case KEY_PGDN:
      return true;
    default:
      return false;
  }
}

// Pages the child table's selection by one view less one row; 1 if the selection moved.
int PageSelectedWidget(txt_scrollpane_t* pane, int key) {
  auto* table = TXT_AsRecord<txt_table_t>(pane->child);
  if (key == KEY_PGUP) {
    // A view of 10 rows pages by 9, so one row of the old view stays visible.
    return TXT_PageTable(table, 0, 1 - pane->h) != 0 ? 1 : 0;
  }
  if (key == KEY_PGDN) {
    return TXT_PageTable(table, 0, pane->h - 1) != 0 ? 1 : 0;
  }
  return 0;
}

// Scrolls just far enough to bring the table's selected widget into view, by the positions of
// the last layout.
void ShowSelectedWidget(txt_scrollpane_t* pane) {
  const txt_widget_t* selected = TXT_GetSelectedWidget(TXT_AsRecord<txt_table_t>(pane->child));
  if (selected == nullptr) {
    return;
  }
  const txt_widget_t& view = pane->widget;
  // 64 bits, because adding the unsigned height to a signed position in 32 bits would turn a
  // negative row into a huge one.
  const int64_t top = selected->y;
  const int64_t bottom = top + selected->h;
  // The top edge wins: a widget taller than the view that starts above it is aligned by its top.
  if (top <= view.y) {
    pane->y += static_cast<int32_t>(top - view.y);
  } else if (bottom > int64_t{view.y} + pane->h) {
    // With the view at row 5 and 10 high, a widget ending at 18 overshoots 15, so the offset grows
    // by 3.
    pane->y += static_cast<int32_t>(bottom - (int64_t{view.y} + pane->h));
  }
  const int64_t left = selected->x;
  const int64_t right = left + selected->w;
  if (left <= view.x) {
    pane->x += static_cast<int32_t>(left - view.x);
  } else if (right > int64_t{view.x} + pane->w) {
    pane->x += static_cast<int32_t>(right - (int64_t{view.x} + pane->w));
  }
}

int InterpretScrollKey(txt_scrollpane_t* pane, int key) {
  const int max_x = FullWidth(pane) - pane->w;
  // Negative when the child is smaller than the view; the tests below then fail for an offset of
  // 0, and the key is left unhandled.
  const int max_y = FullHeight(pane) - pane->h;
  switch (key) {
    case KEY_LEFTARROW:
      if (pane->x > 0) {
        --pane->x;
        return 1;
      }
      return 0;
    case KEY_UPARROW:
      if (pane->y > 0) {
        --pane->y;
        return 1;
      }
      return 0;
    case KEY_RIGHTARROW:
      if (pane->x < max_x) {
        ++pane->x;
        return 1;
      }
      return 0;
    case KEY_DOWNARROW:
      if (pane->y < max_y) {
        ++pane->y;
        return 1;
      }
      return 0;
    case KEY_PGUP:
      // A whole view, where paging the selection moves one row less.
      if (pane->y > 0) {
        pane->y = std::max(pane->y - pane->h, 0);
        return 1;
      }
      return 0;
    case KEY_PGDN:
      if (pane->y < max_y) {
        pane->y = std::min(pane->y + pane->h, max_y);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

int TXT_ScrollPaneKeyPress(txt_widget_t* widget, int key) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  if (pane->child == nullptr) {
    return 0;
  }
  int result = TXT_WidgetKeyPress(pane->child, key);
  // The class test is what allows both helpers to treat the child as a table. They run even if the
  // child already took the key, since its selection may have moved out of view.
  if (pane->child->widget_class == &txt_table_class && IsScrollKey(key)) {
    if (PageSelectedWidget(pane, key) != 0) {
      result = 1;
    }
    ShowSelectedWidget(pane);
  }
  if (result != 0) {
    return result;
  }
  // Reached only when neither the child nor the paging used the key, for example when the
  // selection cannot go further.
  return InterpretScrollKey(pane, key);
}

// The offset for a click on a bar's track, cell `rel` of a bar `length` cells long (arrows
// included). A bar of three cells or fewer has no track to speak of, and a click between its
// arrows leaves the offset as it is.
int TrackOffset(int current, int range, int rel, int length) {
  const int bar_max = length - 3;
  if (bar_max <= 0) {
    return current;
  }
  // Maps track cells 1 to length - 2 onto 0 to range, rounded to nearest. For range 30 and length
  // 13, bar_max is 10: cell 1 gives 0, cell 6 gives 155 / 10 = 15, and cell 11 gives 30.
  return (range * (rel - 1) + bar_max / 2) / bar_max;
}

void TXT_ScrollPaneMousePress(txt_widget_t* widget, int x, int y, int b) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  const bool horiz = NeedsHorizBar(pane);
  const bool vert = NeedsVertBar(pane);

  if (b == TXT_MOUSE_CODE_WHEEL_UP || b == TXT_MOUSE_CODE_WHEEL_DOWN) {
    const int delta = b == TXT_MOUSE_CODE_WHEEL_UP ? -kWheelRows : kWheelRows;
    // The wheel moves the pane sideways only when there is no vertical bar, and it is never passed
    // to the child.
    if (vert) {
      pane->y += delta;
    } else if (horiz) {
      pane->x += delta;
    }
    return;
  }

  // Any other button acts on the bars. The corner cell where both bars would meet belongs to
  // the horizontal bar.
  const int rel_x = x - widget->x;
  // Relative to the view's corner, so row pane->h is the horizontal bar and column pane->w the
  // vertical one.
  const int rel_y = y - widget->y;
  if (horiz && rel_y == pane->h) {
    if (rel_x == 0) {
      // May give -1 at the left end; the next layout brings it back to 0.
      --pane->x;
    } else if (rel_x == pane->w - 1) {
      ++pane->x;
    } else {
      pane->x = TrackOffset(pane->x, FullWidth(pane) - pane->w, rel_x, pane->w);
    }
    return;
  }
  if (vert && rel_x == pane->w) {
    if (rel_y == 0) {
      --pane->y;
    } else if (rel_y == pane->h - 1) {
      ++pane->y;
    } else {
      pane->y = TrackOffset(pane->y, FullHeight(pane) - pane->h, rel_y, pane->h);
    }
    return;
  }
  if (pane->child != nullptr) {
    // The child gets the coordinates unchanged, because layout gave it a screen position that
    // already includes the scrolling.
    TXT_WidgetMousePress(pane->child, x, y, b);
  }
}

void TXT_ScrollPaneDestructor(txt_widget_t* widget) {
  auto* pane = TXT_AsRecord<txt_scrollpane_t>(widget);
  if (pane->child != nullptr) {
    // The pane owns its child, so the child goes first, while the record that points to it still
    // exists.
    TXT_DestroyWidget(pane->child);
  }
  TXT_EndWidgetRecord(pane);
}

}  // namespace

const txt_widget_class_t txt_scrollpane_class = {
    .selectable = TXT_ScrollPaneSelectable,
    .size_calc = TXT_ScrollPaneSizeCalc,
    .drawer = TXT_ScrollPaneDrawer,
    .key_press = TXT_ScrollPaneKeyPress,
    .destructor = TXT_ScrollPaneDestructor,
    .mouse_press = TXT_ScrollPaneMousePress,
    .layout = TXT_ScrollPaneLayout,
};

txt_scrollpane_t* TXT_NewScrollPane(int w, int h, txt_widget_ref_t target) {
  assert(target && "a scroll pane needs a widget to show");
  auto* pane = TXT_NewWidgetRecord<txt_scrollpane_t>();
  TXT_InitWidget(pane, &txt_scrollpane_class);
  pane->w = w;
  pane->h = h;
  pane->x = 0;
  pane->y = 0;
  // A side given as 0 or less keeps that value only until the first size pass, which replaces it
  // with the child's size.
  pane->expand_w = w <= 0 ? 1 : 0;
  pane->expand_h = h <= 0 ? 1 : 0;
  pane->child = target.get();
  pane->child->parent = TXT_AsWidget(pane);
  return pane;
}
