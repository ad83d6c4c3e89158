// The SDL back end's input translation (platform/sdl_input), from pushed SDL events: the key
// table, key mapping, the toolkit's modifier counts, mouse buttons and cells, the close request,
// the raw event callback, key names.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/headless_screen.h"
#include "txt_keys.h"
#include "txt_sdl.h"

namespace {

using txt_test::HeadlessScreen;

// Fixture for the tests that push events and read back what the toolkit makes of them. It undoes
// the two global switches they flip, key mapping and the event callback, but not the modifier
// counts, so a test that holds a modifier has to release it again itself.
class Input : public HeadlessScreen {
 protected:
  // The callback's user data is a local of the test that set it, so leaving it installed would
  // hand a dangling pointer to whatever event is read next. Both resets run before the base class
  // takes the screen down.
  void TearDown() override {
    TXT_EnableKeyMapping(1);
    TXT_SDL_SetEventCallback(nullptr, nullptr);
    HeadlessScreen::TearDown();
  }
};

// One key press to push, symbol and typed character, and the single code it must be read back as.
struct KeyCase {
  SDLKey sym;
  Uint16 unicode;
  int code;
};

// Every key with a fixed code, with a Unicode value that must not matter.
constexpr KeyCase kFixedKeys[] = {
    {SDLK_BACKSPACE, 8, KEY_BACKSPACE}, {SDLK_TAB, 9, KEY_TAB},
    {SDLK_RETURN, 13, KEY_ENTER},       {SDLK_KP_ENTER, 13, KEY_ENTER},
    {SDLK_ESCAPE, 27, KEY_ESCAPE},      {SDLK_KP_MINUS, '-', KEY_MINUS},
    {SDLK_KP_EQUALS, '=', KEY_EQUALS},  {SDLK_LCTRL, 0, KEY_RCTRL},
    {SDLK_RCTRL, 0, KEY_RCTRL},         {SDLK_LEFT, 0, KEY_LEFTARROW},
    {SDLK_KP4, '4', KEY_LEFTARROW},     {SDLK_UP, 0, KEY_UPARROW},
    {SDLK_KP8, '8', KEY_UPARROW},       {SDLK_RIGHT, 0, KEY_RIGHTARROW},
    {SDLK_KP6, '6', KEY_RIGHTARROW},    {SDLK_DOWN, 0, KEY_DOWNARROW},
    {SDLK_KP2, '2', KEY_DOWNARROW},     {SDLK_LSHIFT, 0, KEY_RSHIFT},
    {SDLK_RSHIFT, 0, KEY_RSHIFT},       {SDLK_LALT, 0, KEY_RALT},
    {SDLK_RALT, 0, KEY_RALT},           {SDLK_LMETA, 0, KEY_RALT},
    {SDLK_RMETA, 0, KEY_RALT},          {SDLK_CAPSLOCK, 0, KEY_CAPSLOCK},
    {SDLK_F1, 0, KEY_F1},               {SDLK_F2, 0, KEY_F2},
    {SDLK_F3, 0, KEY_F3},               {SDLK_F4, 0, KEY_F4},
    {SDLK_F5, 0, KEY_F5},               {SDLK_F6, 0, KEY_F6},
    {SDLK_F7, 0, KEY_F7},               {SDLK_F8, 0, KEY_F8},
    {SDLK_F9, 0, KEY_F9},               {SDLK_F10, 0, KEY_F10},
    {SDLK_F11, 0, KEY_F11},             {SDLK_F12, 0, KEY_F12},
    {SDLK_SCROLLOCK, 0, KEY_SCRLCK},    {SDLK_HOME, 0, KEY_HOME},
    {SDLK_KP7, '7', KEY_HOME},          {SDLK_PAGEUP, 0, KEY_PGUP},
    {SDLK_KP9, '9', KEY_PGUP},          {SDLK_END, 0, KEY_END},
    {SDLK_KP1, '1', KEY_END},           {SDLK_PAGEDOWN, 0, KEY_PGDN},
    {SDLK_KP3, '3', KEY_PGDN},          {SDLK_INSERT, 0, KEY_INS},
    {SDLK_DELETE, 127, KEY_DEL},        {SDLK_PAUSE, 0, KEY_PAUSE},
    {SDLK_KP5, 0, '5'},                 {SDLK_KP_DIVIDE, 0, '/'},
    {SDLK_KP_MULTIPLY, 0, '*'},         {SDLK_KP_PLUS, 0, '+'},
    {SDLK_KP0, '0', 0},                 {SDLK_KP_PERIOD, '.', 0},
};

// Each press also pushes a release, yet one code is expected, so the release adds nothing. Keys
// without a code, such as keypad 0 with '0' typed, still have to give one entry of value 0, which
// is not the same as an empty result.
TEST_F(Input, FixedKeysGiveTheirCodesWithKeyMappingOnAndOff) {
  for (int mapping : {1, 0}) {
    TXT_EnableKeyMapping(mapping);
    for (const KeyCase& c : kFixedKeys) {
      SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + (mapping ? " mapped" : " raw"));
      PushKeyPress(c.sym, c.unicode);
      EXPECT_EQ(ReadCodes(), std::vector<int>{c.code});
    }
  }
}

// With mapping on the typed character decides, with mapping off the key's symbol does: shift+1
// gives '!' mapped and '1' raw. A key that types nothing gives 0 mapped but its SDL number raw.
// The e-acute agrees both ways because SDLK_WORLD_73 is 160 + 73 = 233, which is 0xE9.
TEST_F(Input, OtherKeysGiveTheTypedCharacterOrTheLowerCasedSymbol) {
  struct Case {
    const char* name;
    SDLKey sym;
    Uint16 unicode;
    SDLMod mod;
    int mapped, raw;
  };
  static constexpr Case kCases[] = {
      {"a", SDLK_a, 'a', KMOD_NONE, 'a', 'a'},
      {"shift+a", SDLK_a, 'A', KMOD_LSHIFT, 'A', 'a'},
      {"space", SDLK_SPACE, ' ', KMOD_NONE, KEY_SPACE, KEY_SPACE},
      {"minus", SDLK_MINUS, '-', KMOD_NONE, KEY_MINUS, KEY_MINUS},
      {"equals", SDLK_EQUALS, '=', KMOD_NONE, KEY_EQUALS, KEY_EQUALS},
      {"shift+1 types !", SDLK_1, '!', KMOD_LSHIFT, '!', '1'},
      {"a layout's e-acute", SDLK_WORLD_73, 0xE9, KMOD_NONE, 0xE9, SDLK_WORLD_73},
      {"num lock", SDLK_NUMLOCK, 0, KMOD_NONE, 0, 300},
      {"f13", SDLK_F13, 0, KMOD_NONE, 0, 294},
  };
  for (int mapping : {1, 0}) {
    TXT_EnableKeyMapping(mapping);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (mapping ? " mapped" : " raw"));
      PushKeyPress(c.sym, c.unicode, c.mod);
      EXPECT_EQ(ReadCodes(), std::vector<int>{mapping ? c.mapped : c.raw});
    }
  }
}

// A single call has to pass over both queued releases and reach the end of the queue. The result
// is -1 there, since 0 is a value that a key or a mouse move can give.
TEST_F(Input, KeyReleasesGiveNothingAndAnEmptyQueueGivesMinusOne) {
  EXPECT_EQ(TXT_GetChar(), -1);
  PushKeyUp(SDLK_a);
  PushKeyUp(SDLK_F1);
  EXPECT_EQ(TXT_GetChar(), -1);
}

// The steps are one running sequence, each starting from the counts the last one left, so their
// order matters. Left and right keys share a count, and meta counts as alt. The state read back is
// 0 or 1, even with both shifts down. The unmatched alt release takes the count to -1, the next
// press to 0, which still reads as not held, and only the second press to 1.
TEST_F(Input, ModifierCountsComeFromTheToolkitsOwnEvents) {
  struct Step {
    const char* name;
    SDLKey sym;
    bool press;
    // The states expected after the step, not the change it makes.
    int shift, ctrl, alt;
  };
  static constexpr Step kSteps[] = {
      {"left shift down", SDLK_LSHIFT, true, 1, 0, 0},
      {"right shift down", SDLK_RSHIFT, true, 1, 0, 0},
      {"left shift up, right still held", SDLK_LSHIFT, false, 1, 0, 0},
      {"right shift up", SDLK_RSHIFT, false, 0, 0, 0},
      {"right ctrl down", SDLK_RCTRL, true, 0, 1, 0},
      {"left meta down", SDLK_LMETA, true, 0, 1, 1},
      {"an ordinary key changes nothing", SDLK_x, true, 0, 1, 1},
      {"right ctrl up", SDLK_RCTRL, false, 0, 0, 1},
      {"left meta up", SDLK_LMETA, false, 0, 0, 0},
      {"a release without a press", SDLK_RALT, false, 0, 0, 0},
      {"then a press only evens the count", SDLK_LALT, true, 0, 0, 0},
      {"and a second press holds it", SDLK_RALT, true, 0, 0, 1},
      {"released again", SDLK_RALT, false, 0, 0, 0},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    if (s.press) {
      PushKeyDown(s.sym);
    } else {
      PushKeyUp(s.sym);
    }
    // The counts move when events are taken off the queue, not when they are pushed, so the queue
    // is drained before they are checked.
    ReadCodes();
    EXPECT_EQ(TXT_GetModifierState(TXT_MOD_SHIFT), s.shift);
    EXPECT_EQ(TXT_GetModifierState(TXT_MOD_CTRL), s.ctrl);
    EXPECT_EQ(TXT_GetModifierState(TXT_MOD_ALT), s.alt);
  }
}

// All three modifiers are held so that a zero for an out-of-range argument cannot come merely from
// nothing being pressed. TXT_NUM_MODIFIERS is the first value past the end; the casts try one
// below the start and one far beyond.
TEST_F(Input, ModifierStateOutsideTheRangeIsZero) {
  PushKeyDown(SDLK_LSHIFT);
  PushKeyDown(SDLK_LCTRL);
  PushKeyDown(SDLK_LALT);
  ReadCodes();
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_SHIFT), 1);
  EXPECT_EQ(TXT_GetModifierState(TXT_NUM_MODIFIERS), 0);
  EXPECT_EQ(TXT_GetModifierState(static_cast<txt_modifier_t>(-1)), 0);
  EXPECT_EQ(TXT_GetModifierState(static_cast<txt_modifier_t>(1000)), 0);
  // Brings the counts back to zero, since the fixture's own TearDown leaves them alone.
  PushKeyUp(SDLK_LSHIFT);
  PushKeyUp(SDLK_LCTRL);
  PushKeyUp(SDLK_LALT);
  ReadCodes();
}

// Buttons past the five named ones are numbered from the base, button n giving base + n - 1, so 6
// gives base + 5. Only the press gives a code, the release none.
TEST_F(Input, MouseButtonsGiveMouseCodes) {
  struct Case { int button; int code; };
  static constexpr Case kCases[] = {
      {SDL_BUTTON_LEFT, TXT_MOUSE_CODE_LEFT},
      {SDL_BUTTON_RIGHT, TXT_MOUSE_CODE_RIGHT},
      {SDL_BUTTON_MIDDLE, TXT_MOUSE_CODE_MIDDLE},
      {SDL_BUTTON_WHEELUP, TXT_MOUSE_CODE_WHEEL_UP},
      {SDL_BUTTON_WHEELDOWN, TXT_MOUSE_CODE_WHEEL_DOWN},
      {6, TXT_MOUSE_CODE_BASE + 5},
      {15, TXT_MOUSE_CODE_BASE + 14},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    PushMouseDown(10, 10, c.button);
    PushMouseUp(10, 10, c.button);
    std::vector<int> codes = ReadCodes();
    std::erase(codes, 0);  // the pointer moving to the cell
    EXPECT_EQ(codes, std::vector<int>{c.code});
    // Cast to unsigned, a code below the base becomes a huge number, so this one comparison checks
    // both ends of the range.
    EXPECT_LT(static_cast<unsigned>(c.code - TXT_MOUSE_CODE_BASE),
              static_cast<unsigned>(TXT_MOUSE_CODE_COUNT));
  }
  // Button 15 is the last with a code; from 16 on a press must be dropped, not turned into a code
  // outside the mouse range.
  for (int button : {16, 17, 255}) {
    SCOPED_TRACE(button);
    PushMouseDown(10, 10, button);
    std::vector<int> codes = ReadCodes();
    std::erase(codes, 0);
    EXPECT_TRUE(codes.empty());
  }
}

// Cells are 8 by 16 pixels, and a move into another cell is read as code 0. Pixel (161, 81) lies
// in cell (20, 5).
TEST_F(Input, MouseMotionReportsOnlyAChangeOfCell) {
  MoveMouseToPixel(8 * 20 + 1, 16 * 5 + 1);
  EXPECT_EQ(ReadCodes(), std::vector<int>{0});
  int x = -1;
  int y = -1;
  TXT_GetMousePosition(&x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 5);

  // Pixel (167, 95) is the last corner of the same cell, so nothing is reported. The next two
  // moves cross one border each, first to column 168 / 8 = 21, then to row 96 / 16 = 6.
  MoveMouseToPixel(8 * 20 + 7, 16 * 5 + 15);
  EXPECT_EQ(ReadCodes(), std::vector<int>{});
  MoveMouseToPixel(8 * 21, 16 * 5 + 15);
  EXPECT_EQ(ReadCodes(), std::vector<int>{0});
  MoveMouseToPixel(8 * 21, 16 * 6);
  EXPECT_EQ(ReadCodes(), std::vector<int>{0});
  TXT_GetMousePosition(&x, &y);
  EXPECT_EQ(x, 21);
  EXPECT_EQ(y, 6);
}

TEST_F(Input, MotionUsesThePointerNotTheEventsCoordinates) {
  MoveMouseToPixel(8 * 3, 16 * 3);
  // Reads away the real move, so that cell (3, 3) is the last one reported before the made-up
  // event arrives.
  ReadCodes();
  // A motion event claiming another cell while the pointer stays put reports nothing.
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.type = SDL_MOUSEMOTION;
  ev.motion.x = 8 * 50;
  ev.motion.y = 16 * 20;
  // SDL_PushEvent returns 0 on success. Without this check an event that was never queued would
  // let the empty result below pass.
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
  EXPECT_EQ(ReadCodes(), std::vector<int>{});
}

TEST_F(Input, CloseRequestActsAsEscape) {
  PushQuit();
  EXPECT_EQ(ReadCodes(), std::vector<int>{KEY_ESCAPE});
}

TEST_F(Input, OtherEventsAreIgnored) {
  SDL_Event ev{};
  ev.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
  ev = {};
  ev.type = SDL_VIDEOEXPOSE;
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
  ev = {};
  ev.type = SDL_JOYBUTTONDOWN;
  ev.jbutton.type = SDL_JOYBUTTONDOWN;
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
  // The key press behind the ignored events shows that they give no code and do not stop the
  // reading before it.
  PushKeyPress(SDLK_TAB, 9);
  EXPECT_EQ(ReadCodes(), std::vector<int>{KEY_TAB});
}

// User data for Record: the event types in the order they came, and the answer to give for each. A
// nonzero answer swallows the event.
struct Seen {
  std::vector<int> types;
  int consume = 1;
};

int Record(SDL_Event* ev, void* user_data) {
  auto* seen = static_cast<Seen*>(user_data);
  seen->types.push_back(ev->type);
  return seen->consume;
}

TEST_F(Input, EventCallbackSeesEveryEventFirstAndMaySwallowIt) {
  Seen seen;
  TXT_SDL_SetEventCallback(Record, &seen);
  PushKeyDown(SDLK_LSHIFT);
  PushKeyPress(SDLK_a, 'A');
  PushQuit();
  // All four events are swallowed, so one call runs through them and finds nothing to return.
  EXPECT_EQ(TXT_GetChar(), -1);
  EXPECT_EQ(seen.types, (std::vector<int>{SDL_KEYDOWN, SDL_KEYDOWN, SDL_KEYUP, SDL_QUIT}));
  // The swallowed shift press never reached the modifier count, which is why no release is needed
  // here.
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_SHIFT), 0);

  seen = {};
  // Has to follow the reset above, which puts consume back to its default of 1.
  seen.consume = 0;
  PushKeyPress(SDLK_b, 'b');
  EXPECT_EQ(ReadCodes(), std::vector<int>{'b'});
  EXPECT_EQ(seen.types, (std::vector<int>{SDL_KEYDOWN, SDL_KEYUP}));

  // A new callback replaces the old one and does not chain to it: the press and release go to this
  // record, while the first stays at its two entries from before.
  Seen other;
  TXT_SDL_SetEventCallback(Record, &other);
  PushKeyPress(SDLK_c, 'c');
  EXPECT_EQ(TXT_GetChar(), -1);
  EXPECT_EQ(other.types.size(), 2u);
  EXPECT_EQ(seen.types.size(), 2u);

  TXT_SDL_SetEventCallback(nullptr, nullptr);
  PushKeyPress(SDLK_d, 'd');
  EXPECT_EQ(ReadCodes(), std::vector<int>{'d'});
}

TEST(KeyDescription, NamesCharactersAndNumbers) {
  struct Case { int key; const char* want; };
  static constexpr Case kCases[] = {
      {KEY_RIGHTARROW, "RIGHT"}, {KEY_BACKSPACE, "BKSP"}, {KEY_ESCAPE, "ESC"},
      {KEY_SPACE, "SPACE"},      {KEY_MINUS, "MINUS"},    {KEY_EQUALS, "EQUALS"},
      {KEY_RCTRL, "CTRL"},       {KEY_RSHIFT, "SHIFT"},   {KEY_RALT, "ALT"},
      {KEY_CAPSLOCK, "CAPS"},    {KEY_F1, "F1"},          {KEY_F10, "F10"},
      {KEY_F11, "F11"},          {KEY_F12, "F12"},        {KEY_SCRLCK, "SCRLCK"},
      {KEY_HOME, "HOME"},        {KEY_PGUP, "PGUP"},      {KEY_END, "END"},
      {KEY_PGDN, "PGDN"},        {KEY_INS, "INS"},        {KEY_DEL, "DEL"},
      {KEY_PAUSE, "PAUSE"},      {KEY_ENTER, "ENTER"},    {KEY_TAB, "TAB"},
      {'a', "A"},                {'z', "Z"},              {'Q', "Q"},
      {'!', "!"},                {'~', "~"},              {'5', "5"},
      {0, "??0"},                {127, "??127"},          {200, "??200"},
      {300, "??300"},            {-1, "?\?-1"},            {0x10000, "??65536"},
      {-2147483647 - 1, "?\?-2147483648"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    char buf[20];
    // Filled with a non-zero byte so that a missing terminator cannot be hidden by a zero already
    // in the buffer.
    std::memset(buf, 'x', sizeof buf);
    TXT_GetKeyDescription(c.key, buf);
    EXPECT_STREQ(buf, c.want);
  }
}

}  // namespace
