/*
 * A pure calculation without state: a scale named in the environment skips the desktop test,
 * otherwise scales are tried from the largest down.
 */
#include "sdl_scale.h"

namespace {

// 1 to 4 for a value of exactly one of those digits, else 0.
int ParseScale(const char* value) {
  // The second character is read only after a digit matched, so an empty string is never overrun.
  if (value[0] >= '0' + TXT_MIN_SCALE && value[0] <= '0' + TXT_MAX_SCALE && value[1] == '\0') {
    return value[0] - '0';
  }
  return 0;
}

bool FitsThreeQuarters(int scale, int desktop_w, int desktop_h) {
  // w * k <= 3/4 * desktop, in integers.
  return 4LL * TXT_SCALE_BASE_W * scale <= 3LL * desktop_w &&
         4LL * TXT_SCALE_BASE_H * scale <= 3LL * desktop_h;
}

}  // namespace

txt_scale_choice_t TXT_ChooseScale(const char* scale_env, int desktop_w, int desktop_h) {
  bool rejected = false;
  if (scale_env != nullptr && scale_env[0] != '\0') {
    if (const int named = ParseScale(scale_env)) {
      return {named, false};
    }
    rejected = true;
  }
  int scale = TXT_MIN_SCALE;
  if (desktop_w > 0 && desktop_h > 0) {
    // On 1920 x 1080, 3 fails (7680 > 5760) and 2 fits (5120 <= 5760, 3200 <= 3240).
    for (int k = TXT_MAX_SCALE; k > TXT_MIN_SCALE; --k) {
      if (FitsThreeQuarters(k, desktop_w, desktop_h)) {
        scale = k;
        break;
      }
    }
  }
  return {scale, rejected};
}
