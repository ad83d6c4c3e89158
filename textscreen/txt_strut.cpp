// Struts: never selectable, draw nothing, take no key.
#include "txt_strut.h"

static_assert(txt_widget_record<txt_strut_t>);

namespace {

void TXT_StrutSizeCalc(txt_widget_t* widget) {
  auto* strut = TXT_AsRecord<txt_strut_t>(widget);
  // A negative size wraps to a huge unsigned one, exactly as the width is stored.
  widget->w = static_cast<uint32_t>(strut->width);
  widget->h = static_cast<uint32_t>(strut->height);
}

void TXT_StrutDrawer(txt_widget_t*, int) {}

int TXT_StrutKeyPress(txt_widget_t*, int) {
  return 0;
}

void TXT_StrutDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_strut_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_strut_class = {
    .selectable = TXT_NeverSelectable,
    .size_calc = TXT_StrutSizeCalc,
    .drawer = TXT_StrutDrawer,
    .key_press = TXT_StrutKeyPress,
    .destructor = TXT_StrutDestructor,
    .mouse_press = nullptr,
    .layout = nullptr,
};

txt_strut_t* TXT_NewStrut(int width, int height) {
  auto* strut = TXT_NewWidgetRecord<txt_strut_t>();
  TXT_InitWidget(strut, &txt_strut_class);
  strut->width = width;
  strut->height = height;
  return strut;
}
