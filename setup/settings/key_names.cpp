/*
 * Translates between key codes and the names shown for them, and decides from those names which
 * codes can be bound. One table serves both directions, so a key added there is at once named,
 * recognised and, unless it is Escape, offered.
 */
#include "key_names.h"

#include <cctype>

#include "txt_keys.h"

namespace {

struct named_key_t {
  int code;
  const char* name;
};

constexpr named_key_t kNamedKeys[] = {
    {KEY_BACKSPACE, "BKSP"}, {KEY_TAB, "TAB"},         {KEY_ENTER, "ENTER"},      {KEY_ESCAPE, "ESC"},
    {KEY_SPACE, "SPACE"},    {KEY_MINUS, "MINUS"},     {KEY_EQUALS, "EQUALS"},    {KEY_RCTRL, "CTRL"},
    {KEY_LEFTARROW, "LEFT"}, {KEY_UPARROW, "UP"},      {KEY_RIGHTARROW, "RIGHT"}, {KEY_DOWNARROW, "DOWN"},
    {KEY_RSHIFT, "SHIFT"},   {KEY_RALT, "ALT"},        {KEY_CAPSLOCK, "CAPS"},    {KEY_F1, "F1"},
    {KEY_F2, "F2"},          {KEY_F3, "F3"},           {KEY_F4, "F4"},            {KEY_F5, "F5"},
    {KEY_F6, "F6"},          {KEY_F7, "F7"},           {KEY_F8, "F8"},            {KEY_F9, "F9"},
    {KEY_F10, "F10"},        {KEY_SCRLCK, "SCRLCK"},   {KEY_HOME, "HOME"},        {KEY_PGUP, "PGUP"},
    {KEY_END, "END"},        {KEY_PGDN, "PGDN"},       {KEY_INS, "INS"},          {KEY_DEL, "DEL"},
    {KEY_F11, "F11"},        {KEY_F12, "F12"},         {KEY_PAUSE, "PAUSE"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::string KeyName(int code) {
  // The table goes first, so a printable code that has a name there shows the name and not the
  // character.
  for (const named_key_t& named : kNamedKeys) {
    if (named.code == code) return named.name;
  }
  if (code >= 32 && code <= 126) {
    // Both cases share one name: 'a' and 'A' each give "A".
    return std::string(1, static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code));
  }
  return "??" + std::to_string(code);
}

std::optional<int> KeyOfName(std::string_view name) {
  for (const named_key_t& named : kNamedKeys) {
    if (SameIgnoringCase(name, named.name)) return named.code;
  }
  return std::nullopt;
}

bool KeyPromptTakes(int code) { return code != KEY_ESCAPE; }

bool KeyOffered(int code) {
  if (code == 0) return true;
  if (!KeyPromptTakes(code) || (code >= 'A' && code <= 'Z')) return false;
  return code > 0 && KeyName(code).rfind("??", 0) != 0;
}
