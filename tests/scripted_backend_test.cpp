// The scripted back end that the toolkit's and the dialogs' tests drive the screen with: the
// codes it gives through the text screen's interface, the pointer, the modifiers, the raw
// events it hands to the callback and the cells it keeps as shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_screen.h"
#include "txt_backend.h"
#include "txt_keys.h"

namespace {

using txt_test::ScriptedBackend;

// Queues keys, modifiers, pointer moves and raw events on the scripted back end and reads the
// results through the toolkit's own calls, such as TXT_GetChar and TXT_GetModifierState. Most
// queued input takes effect only when reading reaches its place in the queue; the pointer is the
// exception and moves as soon as the move is queued. The drawing tests compare the cells being
// drawn with those a refresh has shown. Several tests change toolkit state, so the order of
// queueing, reading and checking matters.
class ScriptedBackendTest : public txt_test::ScriptedScreen {};

TEST_F(ScriptedBackendTest, AKeyGivesTheCodeKeyMappingAsksFor) {
  // The first value is the code given with key mapping on, the second the character given with it
  // off. F10 is queued with one value and gives the same code both ways.
  QueueKey('A', 'a');
  QueueKey(KEY_F10);
  EXPECT_EQ(ReadCodes(), (std::vector<int>{'A', KEY_F10}));
  TXT_EnableKeyMapping(0);
  QueueKey('A', 'a');
  QueueKey(KEY_F10);
  EXPECT_EQ(ReadCodes(), (std::vector<int>{'a', KEY_F10}));
  // Mapping is a toolkit-wide setting, so it is put back for whatever runs next.
  TXT_EnableKeyMapping(1);
}

TEST_F(ScriptedBackendTest, AModifierIsHeldFromItsKeysTurnInTheQueue) {
  ScriptedBackend::QueueModifierPress(TXT_MOD_CTRL);
  QueueKey('x');
  ScriptedBackend::QueueModifierRelease(TXT_MOD_CTRL);
  // Queueing the press does not hold the modifier yet; that happens when the first TXT_GetChar
  // takes it from the queue.
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_CTRL), 0);
  EXPECT_EQ(TXT_GetChar(), KEY_RCTRL);
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_CTRL), 1);
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_SHIFT), 0);
  EXPECT_EQ(TXT_GetChar(), 'x');
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_CTRL), 1);
  EXPECT_EQ(TXT_GetChar(), -1);  // the release gives no code
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_CTRL), 0);

  // A shift key's code held as a key holds Shift too.
  QueueKey(KEY_RSHIFT);
  EXPECT_EQ(ReadCodes(), std::vector<int>{KEY_RSHIFT});
  EXPECT_EQ(TXT_GetModifierState(TXT_MOD_SHIFT), 1);
}

TEST_F(ScriptedBackendTest, ThePointerMovesAtOnceAndAMoveIntoAnotherCellGivesARedraw) {
  int x = -1;
  int y = -1;
  QueueMove(0, 0);  // where the pointer already is
  QueueMove(5, 6);
  TXT_GetMousePosition(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  QueueMove(5, 6);
  QueueButton(7, 8, TXT_MOUSE_CODE_RIGHT);
  QueueMove(7, 8);  // the press made the toolkit learn of this cell
  QueueMove(1, 1);
  // Of the moves, (0,0) and the second (5,6) change nothing and (7,8) repeats the cell of the
  // press. That leaves a redraw for (5,6), the button's code, and a redraw for (1,1).
  EXPECT_EQ(ReadCodes(), (std::vector<int>{0, TXT_MOUSE_CODE_RIGHT, 0}));
  TXT_GetMousePosition(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
}

TEST_F(ScriptedBackendTest, ARefreshShowsTheCellsOfItsRectangleOnly) {
  FillScreen('.', 0x07);
  TXT_UpdateScreen();
  ASSERT_EQ(ScriptedBackend::Refreshes(), 1);
  EXPECT_EQ(ShownRow(24), std::string(80, '.'));

  for (int x = 0; x < 10; ++x) SetCell(x, 3, 'a' + x, 0x1F);
  TXT_UpdateScreenArea(2, 3, 4, 1);
  EXPECT_EQ(ScriptedBackend::Refreshes(), 2);
  EXPECT_EQ(ScriptedBackend::LastRefreshArea(), (txt_cell_rect_t{2, 3, 4, 1}));
  // The refresh covered columns 2 to 5 of row 3, so only "cdef" replaced the dots shown there. The
  // drawn cells below hold all ten letters.
  EXPECT_EQ(ShownText(0, 3, 10), "..cdef....");
  EXPECT_EQ(Text(0, 3, 10), "abcdefghij");
}

// Lives outside the test because the callback is a plain function and can't capture; the test sets
// it to 0 before use.
int consumed_events = 0;
int ConsumeJoystickEvents(SDL_Event* event, void*) {
  if (event->type != SDL_JOYBUTTONDOWN) return 0;
  ++consumed_events;
  return 1;
}

TEST_F(ScriptedBackendTest, ARawEventReachesTheCallbackInItsTurnAndGivesNoCode) {
  std::vector<bool> answers;
  const auto queue_event = [&answers](Uint8 type) {
    // The type is captured by value because the lambda runs later, when its turn in the queue
    // comes. The answers are captured by reference, so the queue must be read to its end before
    // the test returns.
    ScriptedBackend::QueueRawEvent([type, &answers](int (*offer)(SDL_Event*)) {
      SDL_Event event = {};
      event.type = type;
      answers.push_back(offer(&event) != 0);
      return answers.back();
    });
  };
  consumed_events = 0;
  TXT_SDL_SetEventCallback(ConsumeJoystickEvents, nullptr);
  queue_event(SDL_JOYBUTTONDOWN);
  QueueKey('k');
  queue_event(SDL_JOYBUTTONUP);
  // One read passes over the consumed button press and gives 'k'. The button release lies behind
  // the key, so it is offered only by the next read.
  EXPECT_EQ(TXT_GetChar(), 'k');
  EXPECT_EQ(consumed_events, 1);
  EXPECT_EQ(TXT_GetChar(), -1);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));

  TXT_SDL_SetEventCallback(nullptr, nullptr);
  queue_event(SDL_JOYBUTTONDOWN);
  EXPECT_EQ(ReadCodes(), std::vector<int>{});
  // With the callback removed the count stays at 1, although the event is of the type it consumes.
  EXPECT_EQ(consumed_events, 1);
}

TEST_F(ScriptedBackendTest, ItLearnsWhereTheFocusIsAndWhenItLeavesTheScreen) {
  TXT_SetScreenFocus(3, 4, 1);
  EXPECT_EQ(ScriptedBackend::Focus(), (txt_focus_t{3, 4, true}));
  TXT_SetScreenFocus(12, 0, 0);
  EXPECT_EQ(ScriptedBackend::Focus(), (txt_focus_t{12, 0, false}));
  // Columns run from 0 to TXT_SCREEN_W - 1, so this is the first one off the screen and is
  // reported as -1.
  TXT_SetScreenFocus(TXT_SCREEN_W, 0, 0);
  EXPECT_EQ(ScriptedBackend::Focus().x, -1);
}

TEST_F(ScriptedBackendTest, NothingReachesItOnceTheScreenIsClosed) {
  QueueKey('q');
  TXT_Shutdown();
  EXPECT_FALSE(ScriptedBackend::Open());
  EXPECT_EQ(TXT_GetChar(), -1);
  TXT_UpdateScreen();
  EXPECT_EQ(ScriptedBackend::Refreshes(), 0);
  // The key queued before the shutdown is still waiting: a read on a closed screen gives -1
  // without taking it, and the reopened screen delivers it.
  EXPECT_EQ(Pending(), 1);
  ASSERT_EQ(TXT_InitWithBackend(&ScriptedBackend::kTable), 1);
  EXPECT_EQ(TXT_GetChar(), 'q');
}

}  // namespace
