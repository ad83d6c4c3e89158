// The IWAD selector: what the engine reports becomes a label or a dropdown list in table order,
// the first entry chosen; choosing another entry changes the file the engine is given.

#include "iwad_select.h"

#include <vector>

#include "game_start_fixture.h"
#include "txt_dropdown.h"

namespace {

// Checks the IWAD selector from detection to the chosen file. A test first sets the scene with
// InstallIWADs or HideEngine, and only then builds the selector, so that it reflects that scene.
// The results are read back from the widget's class, the screen and three shared globals:
// found_iwads, found_iwad_selected and iwadfile. The last test needs no window and checks the
// lookup of a table row by its description.
class IWADSelectorTest : public GameStartTest {
 protected:
  // Puts the selector alone in a window and draws it.
  static txt_widget_t* ShowSelector() {
    txt_window_t* window = TXT_NewWindow("Game");
    txt_widget_t* selector = IWADSelector();
    TXT_AddWidget(window, selector);
    RunPass();
    return selector;
  }
};

// Copies the entries into strings so that a whole list compares by content, not by pointer. Null
// slots are skipped, since a std::string must not be built from a null pointer.
std::vector<std::string> FoundEntries() {
  std::vector<std::string> entries;
  for (const char* entry : found_iwads) {
    if (entry != nullptr) entries.emplace_back(entry);
  }
  return entries;
}

// A single entry gives a label and two or more a dropdown. In the "mask 9" case brask2.wad is
// named first, yet "Brask" leads the entries and brask.wad is chosen.
TEST_F(IWADSelectorTest, OffersTheInstalledIWADsInTableOrderAndChoosesTheFirst) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> files;
    std::vector<std::string> entries;
    bool dropdown;
    const char* iwadfile;
    const char* shown;
  };
  const Case cases[] = {
      {"none installed: Brask 2 all the same", {}, {"Brask 2"}, false, "brask2.wad", "Brask 2"},
      {"one: a label", {"krag.wad"}, {"Brask Saga: Krag"}, false, "krag.wad", "Brask Saga: Krag"},
      {"mask 9: table order, not bit order", {"brask2.wad", "brask.wad"}, {"Brask", "Brask 2"}, true,
       "brask.wad", "Brask"},
      {"all six",
       {"tumble.wad", "brask1.wad", "ostrel.wad", "krag.wad", "brask2.wad", "brask.wad"},
       {"Brask", "Brask 2", "Brask Saga: Krag", "Brask Saga: Ostrel", "Brask shareware", "Tumble Run"},
       true, "brask.wad", "Brask"},
      {"files of no IWAD are ignored", {"other.wad", "tumble.wad"}, {"Tumble Run"}, false, "tumble.wad",
       "Tumble Run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallIWADs(c.files);
    found_iwad_selected = 1;  // an earlier dialog's choice does not carry over
    txt_widget_t* selector = ShowSelector();
    EXPECT_EQ(FoundEntries(), c.entries);
    EXPECT_EQ(selector->widget_class == &txt_dropdown_list_class, c.dropdown);
    EXPECT_EQ(selector->widget_class == &txt_label_class, !c.dropdown);
    // Starting from 1, a 0 here shows that building the selector reset the choice.
    EXPECT_EQ(found_iwad_selected, 0);
    EXPECT_STREQ(iwadfile, c.iwadfile);
    EXPECT_TRUE(ScreenShows(c.shown));
    // Closed so that the next case does not open its window over this one.
    TXT_CloseWindow(TXT_GetActiveWindow());
  }
}

// Two installed files would give a dropdown if detection worked, so a label with "Brask 2" can
// only be the fallback.
TEST_F(IWADSelectorTest, AnEngineThatCannotBeRunGivesBrask2) {
  InstallIWADs({"brask.wad", "tumble.wad"});
  HideEngine();
  txt_widget_t* selector = ShowSelector();
  EXPECT_EQ(selector->widget_class, &txt_label_class);
  EXPECT_EQ(FoundEntries(), std::vector<std::string>{"Brask 2"});
  EXPECT_STREQ(iwadfile, "brask2.wad");
}

TEST_F(IWADSelectorTest, WithoutAnEngineEachOpeningSaysWhyOnceOverItsDialog) {
  InstallIWADs({"brask.wad"});
  HideEngine();
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    txt_window_t* dialog = TXT_NewWindow("Game");
    TXT_AddWidget(dialog, IWADSelector());
    RunPass();
    txt_window_t* message = TXT_GetActiveWindow();
    // Stops here if no message came up, since the Enter below would then go to the dialog itself.
    ASSERT_NE(message, dialog);
    EXPECT_TRUE(ScreenShows("The engine cannot be started"));
    EXPECT_TRUE(ScreenShows("Could not start the engine " + dir_.string() + "/quelix:"));
    EXPECT_TRUE(ScreenShows("quelix: No such"));
    EXPECT_TRUE(ScreenShows("Without it the installed IWAD files cannot be found"));
    Key(KEY_ENTER);  // "OK": the dialog is next, with no second message
    EXPECT_EQ(TXT_GetActiveWindow(), dialog);
    EXPECT_FALSE(ScreenShows("The engine cannot be started"));
    EXPECT_TRUE(ScreenShows("Brask 2"));
    TXT_CloseWindow(dialog);
  }
}

// The entries are Brask 0, Krag 1 and Tumble Run 2. Two steps down from 0 reach 2; one step up
// reaches 1, which also shows that the reopened list starts at the current choice.
TEST_F(IWADSelectorTest, ChoosingAnotherEntryChangesTheFile) {
  InstallIWADs({"brask.wad", "krag.wad", "tumble.wad"});
  ShowSelector();
  Key(KEY_ENTER);  // opens the list over the selector
  Key(KEY_DOWNARROW);
  Key(KEY_DOWNARROW);
  Key(KEY_ENTER);
  EXPECT_EQ(found_iwad_selected, 2);
  EXPECT_STREQ(iwadfile, "tumble.wad");
  EXPECT_TRUE(ScreenShows("Tumble Run"));

  Key(KEY_ENTER);
  Key(KEY_UPARROW);
  Key(KEY_ENTER);
  EXPECT_STREQ(iwadfile, "krag.wad");
}

TEST(IWADTable, DescriptionsFindTheirRowExactly) {
  struct Case {
    const char* description;
    const char* filename;  // none: no row
  };
  // The last three rows differ from a real description by case, by a trailing space, or by being
  // empty, and must find nothing.
  static constexpr Case kCases[] = {
      {"Brask", "brask.wad"},
      {"Brask 2", "brask2.wad"},
      {"Brask Saga: Krag", "krag.wad"},
      {"Brask Saga: Ostrel", "ostrel.wad"},
      {"Brask shareware", "brask1.wad"},
      {"Tumble Run", "tumble.wad"},
      {"brask", nullptr},
      {"Brask 2 ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.description);
    const iwad_t* iwad = GetIWADForDescription(c.description);
    if (c.filename == nullptr) {
      EXPECT_EQ(iwad, nullptr);
    } else {
      // Must hold before the filename is read through the pointer.
      ASSERT_NE(iwad, nullptr);
      EXPECT_STREQ(iwad->filename, c.filename);
    }
  }
}

}  // namespace
