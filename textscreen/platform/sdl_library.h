// What differs between the two SDL 1.2 libraries the text screen runs on: the original SDL
// 1.2 and sdl12-compat (SDL 1.2's interface over SDL 2), and how key presses are made to mean
// the same on both.
//
// sdl12-compat 1.2.60 differs in two ways that reach the toolkit as false key presses:
//  - its own key repeat may go on after the key is released (when the press and the release
//    come in one batch), sending copies of the press until another key event comes;
//  - Caps Lock sends a press each time, where SDL 1.2 sends a press when the lock goes on and
//    a release when it goes off.
// Both are recognised from what SDL reports when the press is read, and such a press is
// dropped; on the original library no press is ever dropped.
#pragma once

#include <SDL.h>

// What is known about a key press when it is read from the queue.
struct txt_key_press_facts_t {
  bool library_is_sdl12_compat;
  SDLKey sym;
  SDLMod mod;               // the modifiers the press carries
  bool key_is_down;         // the library's key state for sym, as of now
  bool release_is_queued;   // a release of sym waits in the queue
};

// Whether the press is one the original SDL 1.2 would not have sent: a repeat of a key that
// is up with no release to come (a real press read after its key went up always has its
// release queued behind it), or the Caps Lock press that turns the lock off.
bool TXT_IsFalseKeyPress(const txt_key_press_facts_t& press);

// Whether the SDL 1.2 library loaded is sdl12-compat, which numbers itself 1.2.50 and later.
bool TXT_LibraryIsSdl12Compat();

// TXT_IsFalseKeyPress for a press just taken from SDL's queue.
bool TXT_DropKeyPress(const SDL_keysym& key);
