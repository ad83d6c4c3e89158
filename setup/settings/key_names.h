// Keys by name, and which keys the keyboard dialog can bind. The names are those the key
// inputs show (the toolkit's key descriptions, TXT_GetKeyDescription): a name for each key that
// types no character, the character in capitals for one that does, "??" and the number for a
// code of no key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The name the keyboard dialog shows for key code `code`.
std::string KeyName(int code);

// The key code of a key's name (ignoring case), for the keys that type no character; none for
// any other text.
std::optional<int> KeyOfName(std::string_view name);

// Whether the key prompt takes a key pressed while it is open: every key but Escape, which
// cancels the prompt.
bool KeyPromptTakes(int code);

// Whether a binding can come to hold key code `code` in the keyboard dialog: a key the prompt
// takes that a keyboard gives it (a key with a name or a character; never a capital letter,
// since keys arrive unshifted), or 0 (no key), which the conflict rule leaves.
bool KeyOffered(int code);
