// An invisible spacer of a fixed size. Tables keep one per column, in their first row, as the
// column's minimum width; dialogs use struts for blank rows and minimum widths.
#pragma once

#include <cstdint>

#include "txt_widget.h"

struct txt_strut_t {
  txt_widget_t widget;
  int32_t width;   // the size the strut always reports
  int32_t height;
};

extern const txt_widget_class_t txt_strut_class;

txt_strut_t* TXT_NewStrut(int width, int height);
