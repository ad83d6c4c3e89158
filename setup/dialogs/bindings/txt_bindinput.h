// What the three binding widgets (key, mouse and joystick input) have in common: how a binding
// is drawn, how its prompt window opens, and what happens when the prompt takes an input.
//
// A binding widget shows the bound input on a field of fixed width, and Enter or a left click
// opens a prompt: an untitled window on top of everything, with one centred line asking for
// the new input and "Abort" (Escape) as its only action. Whether the prompt checks for
// conflicts is decided as it opens: holding Shift then binds without emitting "set", so the
// dialog clears no other binding. Each kind then adds its own way of taking the input and of
// undoing its set-up when the prompt closes, whichever way that happens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textscreen.h"

// Room for any description of a binding, with its terminating zero.
inline constexpr std::size_t kBindingDescriptionSize = 20;

// The description of the value a binding widget drew last, so that a frame in which the value
// did not change draws it without formatting it again.
struct txt_binding_description_t {
  bool valid = false;
  int value = 0;
  char text[kBindingDescriptionSize] = {};
};

// The description of `value`: the one kept when it describes that value, else what
// `describe` writes for it, kept for next time.
const char* DescribeBinding(txt_binding_description_t* kept, int value,
                            void (*describe)(int value, char* buf));

// Draws `description` in bright white on the widget's background, then spaces until `width`
// characters are drawn (a longer description is drawn whole).
void DrawBindingField(txt_widget_t* widget, int selected, const char* description,
                      std::size_t width);

// Decides whether the prompt about to open checks for conflicts (1 unless Shift is held now).
int32_t ConflictCheckFromModifiers();

// The prompt window, with its text and its "Abort" action.
txt_window_t* OpenBindingPrompt(const char* text);

// A prompt took `value`: store it, emit "set" on the binding when check_conflicts is 1, close
// the prompt (which undoes the kind's set-up through its "closed" handler).
void TakeBinding(txt_widget_t* binding, int* variable, int value, int32_t check_conflicts,
                 txt_window_t* prompt);
