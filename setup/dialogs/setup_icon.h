// The program's window icon.
#pragma once

#include <cstdint>

extern const int32_t setup_icon_w;
extern const int32_t setup_icon_h;
extern const uint8_t setup_icon_data[3072];  // rows of red, green, blue bytes; black is transparent
