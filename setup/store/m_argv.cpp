#include "m_argv.h"

int32_t myargc = 0;
char** myargv = nullptr;

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Options match whatever the locale says about letters: only A-Z fold.
bool EqualsIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

int32_t M_CheckParm(const char* check) {
  for (int32_t i = 1; i < myargc; ++i) {
    if (myargv[i] != nullptr && EqualsIgnoringAsciiCase(check, myargv[i])) return i;
  }
  return 0;
}
