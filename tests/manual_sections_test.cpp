// The manual's parts written from the settings' table: every setting in its dialog's section with
// its description and values, the main menu's entries, text escaped for roff, and no page at all
// when a setting has no description.

#include "manual_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setting_text.h"

namespace {

// The search resumes one character past each match, so overlapping matches count as well: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ManualSections, RoffTextEscapesWhatRoffWouldTakeAsItsOwn) {
  // Every hyphen is escaped, the one inside "built-in" as well as the one that begins the option.
  EXPECT_EQ(RoffText("built-in -iwad"), "built\\-in \\-iwad");
  EXPECT_EQ(RoffText("a \\ b"), "a \\e b");
  // A dot or an apostrophe gets the \& prefix just where it begins a line, at the start of the
  // text or after a newline. The dot in "but." and the apostrophe in "this's" stay as they are.
  EXPECT_EQ(RoffText(".not a request\n'nor this\nbut. this's fine"),
            "\\&.not a request\n\\&'nor this\nbut. this's fine");
}

TEST(ManualSections, EverySettingIsInTheSectionOfItsDialogWithItsFacts) {
  const manual_part_t section = SettingsSection(kSettings);
  ASSERT_TRUE(section.written) << section.problem;
  const std::string& roff = section.text;
  for (const setting_facts_t& facts : kSettings) {
    SCOPED_TRACE(facts.key);
    // The closing newline makes the whole key match, so a key that is the beginning of a longer
    // one isn't counted for both.
    const std::string tag = ".TP\n.B " + RoffText(facts.key) + "\n";
    ASSERT_EQ(Count(roff, tag), 1);
    const std::size_t at = roff.find(tag);
    // Searching from at + 1 skips the entry's own tag. For the last setting find returns npos, and
    // substr clips the huge length to the end of the text. The last entry of a dialog also takes
    // in the next heading, which doesn't disturb the searches below.
    const std::string entry = roff.substr(at, roff.find(".TP\n", at + 1) - at);
    // Under its dialog's heading: the last heading before it.
    const std::size_t heading = roff.rfind(".SS ", at);
    ASSERT_NE(heading, std::string::npos);
    // ".SS " is four characters long, so the name starts at heading + 4 and the length is reduced
    // by the same four.
    const std::string under = roff.substr(heading + 4, roff.find('\n', heading) - heading - 4);
    EXPECT_EQ(under, facts.dialog != nullptr ? RoffText(facts.dialog) : "Only in the files");
    EXPECT_NE(entry.find(RoffText("\"" + SettingTitle(facts) + "\", in " + FileName(facts.file) + ".")),
              std::string::npos)
        << entry;
    // The description whole, a sentence a line.
    std::string description;
    // tag.size() is the offset of the title line, so the description starts after the next
    // newline. Turning its newlines into spaces lets the text, written a sentence a line, match
    // the single string in the table.
    for (const char c : entry.substr(entry.find('\n', tag.size()) + 1)) description += c == '\n' ? ' ' : c;
    EXPECT_NE(description.find(RoffText(facts.description)), std::string::npos) << entry;
    // The label goes through RoffText together with the value, since "Built-in" has a hyphen that
    // the page holds escaped.
    EXPECT_NE(entry.find("\n.br\n" + RoffText("Built-in: " + ShownValue(facts, BuiltinValue(facts)) + ".\n")),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\n.br\n" + RoffText("Values: " + ValuesTaken(facts) + ".\n")), std::string::npos) << entry;
  }
  // The dialogs in the main menu's order, then the settings of the files alone.
  std::vector<std::string> headings;
  // The headings are gathered in page order, so the comparison fails on a dialog that is missing,
  // repeated or out of place.
  for (std::size_t at = roff.find(".SS "); at != std::string::npos; at = roff.find(".SS ", at + 1)) {
    headings.push_back(roff.substr(at + 4, roff.find('\n', at) - at - 4));
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Display Configuration", "Joystick configuration",
                                                "Keyboard configuration", "Mouse configuration", "Sound configuration",
                                                "Compatibility", "Multiplayer Configuration", "Only in the files"}));
}

// Every made-up setting below points at this one integer; the expectations look at the outcome and
// the messages, not at its value.
int variable = 0;

TEST(ManualSections, ASettingWithoutADescriptionOrWithAnUnknownDialogWritesNoSection) {
  const setting_facts_t described = setting_facts_t{.file = setting_file_t::main,
                                                    .key = "known",
                                                    .type = DEFAULT_INT,
                                                    .location = &variable}
                                        .CheckBox(kSoundDialog, "Known")
                                        .Described("It is known.");
  const setting_facts_t undescribed =
      setting_facts_t{.file = setting_file_t::extra, .key = "silent", .type = DEFAULT_INT, .location = &variable}
          .CheckBox(kSoundDialog, "Silent");
  // CheckBox returns a changed copy, so `described` stays valid for the arrays below. The copy
  // keeps the key "known", which is why the message names that key.
  const setting_facts_t elsewhere = described.CheckBox("Nowhere", "Elsewhere");
  // Without a CheckBox call it has a description but no label.
  const setting_facts_t unnamed =
      setting_facts_t{.file = setting_file_t::main, .key = "unnamed", .type = DEFAULT_INT, .location = &variable}
          .Described("It has no name.");

  const setting_facts_t good[] = {described};
  // The control case: this setting passes alone, so each failure below comes from the one fact
  // that differs.
  EXPECT_TRUE(SettingsSection(good).written);
  // The faulty setting comes second, so a good one before it must not be enough for the section to
  // be written.
  const setting_facts_t no_description[] = {described, undescribed};
  EXPECT_EQ(SettingsSection(no_description).problem, "the setting silent has no description");
  const setting_facts_t unknown_dialog[] = {elsewhere};
  EXPECT_EQ(SettingsSection(unknown_dialog).problem, "the setting known names an unknown dialog, Nowhere");
  const setting_facts_t no_label[] = {unnamed};
  EXPECT_EQ(SettingsSection(no_label).problem, "the setting unnamed has no label");
}

TEST(ManualSections, TheMainMenuListsItsButtonsAndKeysWithWhatTheyDo) {
  const manual_part_t entries = MainMenuEntries(WidgetTopics());
  ASSERT_TRUE(entries.written) << entries.problem;
  int listed = 0;
  for (const widget_topic_t& topic : WidgetTopics()) {
    SCOPED_TRACE(topic.id);
    const int count = Count(entries.text, ".TP\n.B " + RoffText(topic.label) + "\n");
    EXPECT_EQ(count, topic.main_menu ? 1 : 0);
    listed += count;
  }
  // The loop takes its expectation from main_menu itself and would pass with every flag false; the
  // fixed total catches that.
  EXPECT_EQ(listed, 12);
  EXPECT_NE(entries.text.find(".B Warp\nOpens \"Level Warp\""), std::string::npos) << entries.text;
}

TEST(ManualSections, APageGetsEachPartInPlaceOfItsMarkerLine) {
  const std::string page = std::string(".TH X 6\n.SH SETTINGS\nIntro.\n") + std::string(kSettingsMarker) +
                           "\n.SH MAIN MENU\n" + std::string(kMainMenuMarker) + "\n.SH FILES\n";
  const manual_part_t written = WritePage(page);
  ASSERT_TRUE(written.written) << written.problem;
  // The first dialog heading follows the intro directly: the marker line goes without leaving a
  // blank line.
  EXPECT_TRUE(written.text.starts_with(".TH X 6\n.SH SETTINGS\nIntro.\n.SS Display Configuration\n"));
  EXPECT_EQ(written.text.find("[settings]"), std::string::npos);
  EXPECT_EQ(written.text.find("[main menu]"), std::string::npos);
  // The entries bring their own final newline, so the next heading starts on a fresh line right
  // after them.
  EXPECT_NE(written.text.find(MainMenuEntries(WidgetTopics()).text + ".SH FILES\n"), std::string::npos);
  EXPECT_TRUE(written.text.ends_with(".SH FILES\n"));
  // A template that lost its markers is a fault of the build, not a page without settings.
  EXPECT_FALSE(WritePage(".TH X 6\n.SH SETTINGS\n").written);
}

}  // namespace
