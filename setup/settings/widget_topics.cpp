/*
 * Keeps the help texts of buttons and dialog fields in one constant table and looks them up by id.
 * WidgetTopics hands out the whole table for listing, FindTopic searches it for one id and may
 * come back empty, and TopicOf builds on FindTopic for callers that must get an entry. The ids are
 * the keys because labels repeat: "Add WADs" is both a button and a field, and "Connect to
 * address:" labels two fields. Nothing here changes after start, so there is no order of calls to
 * keep, and results refer straight into the table.
 */
#include "widget_topics.h"

#include <cstdlib>

namespace {

// clang-format off
const widget_topic_t kTopics[] = {
    {"button:Other keys...", "Other keys...", false,
     "Opens \"Other keys\": the keys for weapons, menu navigation, shortcuts, multiplayer messages "
     "and the map."},
    {"button:More buttons...", "More buttons...", false,
     "Opens \"Additional mouse buttons\", which binds six more actions to mouse buttons: moving "
     "backward, use, strafing left and right, and the previous and next weapon."},
    {"button:Current joystick", "Current joystick", false,
     "Starts the joystick calibration: press a button on the joystick to use with the stick "
     "centred, then held left, then held up. Escape stops it; what was measured so far stays."},
    {"button:Advanced", "Advanced", false,
     "Opens \"Advanced display options\": \"Fix aspect ratio\" and \"Show ENBRASK screen on exit\"."},
    {"button:Test", "Test", false,
     "Starts the game to try the keyboard, mouse and joystick settings as they are now, without "
     "saving them. The setup program waits until the game ends."},
    {"button:Add WADs", "Add WADs", false,
     "Opens \"Add WADs\": up to ten WAD files for the game to load besides the IWAD."},
    {"button:Add extra parameters...", "Add extra parameters...", false,
     "Opens \"Extra command line parameters\": up to ten lines of options passed to the game as "
     "typed."},
    {"button:Configure Display", "Configure Display", true,
     "Opens \"Display Configuration\": full screen or a window, the colour depth, the screen mode or"
     " window size, and the advanced display options."},
    {"button:Configure Joystick", "Configure Joystick", true,
     "Opens \"Joystick configuration\": whether the joystick is used, which one, its calibration and"
     " its buttons."},
    {"button:Configure Keyboard", "Configure Keyboard", true,
     "Opens \"Keyboard configuration\": the movement and action keys, the other keys, \"Always run\" "
     "and the native keyboard mapping."},
    {"button:Configure Mouse", "Configure Mouse", true,
     "Opens \"Mouse configuration\": whether the mouse is used, its motion and its buttons."},
    {"button:Configure Sound", "Configure Sound", true,
     "Opens \"Sound configuration\": how sound effects and music play, their volumes and the sound "
     "channels."},
    {"button:Compatibility", "Compatibility", true,
     "Opens \"Compatibility\": the vanilla savegame limit and the vanilla demo limit."},
    {"button:Save parameters and launch BRASK", "Save parameters and launch BRASK", true,
     "Saves both configuration files and starts the game with them. The setup program ends when "
     "the game ends."},
    {"button:Start a Network Game", "Start a Network Game", true,
     "Opens \"Start multiplayer game\", which starts the game as the server of a network game."},
    {"button:Join a Network Game", "Join a Network Game", true,
     "Opens \"Join multiplayer game\", which starts the game as a client of a network game."},
    {"button:Multiplayer Configuration", "Multiplayer Configuration", true,
     "Opens \"Multiplayer Configuration\": the player name and the ten chat macros."},
    {"button:Warp", "Warp", true,
     "Opens \"Level Warp\", which starts a single-player game at a chosen level, skill and monster "
     "options."},
    {"button:Quit", "Quit", true,
     "Asks whether to save the settings before the setup program ends."},
    {"button:  Yes  ", "  Yes  ", false,
     "Saves both configuration files and ends the setup program. When a file cannot be saved, a "
     "message says why and the program stays open."},
    {"button:  No   ", "  No   ", false,
     "Ends the setup program without saving; the configuration files stay as they were."},
    {"button:Start", "Start", false,
     "Saves both configuration files and starts the game with the options of this dialog. The "
     "setup program ends when the game ends."},
    {"button:Connect", "Connect", false,
     "Saves both configuration files and starts the game to join the network game chosen here. The"
     " setup program ends when the game ends."},
    {"field:always_run", "Always run", false,
     "Whether the player always runs. It is kept in joyb_speed, the joystick button of Speed: "
     "ticking stores 29, unticking 0 (BUTTON #1), and the box shows ticked for any value of 20 or "
     "more."},
    {"field:iwad", "Game", false,
     "Which installed game (IWAD) to play, passed to the game with -iwad. With only one installed,"
     " or none (then \"Brask 2\"), it is shown without a choice."},
    {"field:skill", "Skill", false,
     "The skill level the game starts at, passed with -skill; the names follow the chosen game."},
    {"field:warp", "Level warp", false,
     "The level the game starts at, passed with -warp. The button opens \"Select level\", with the "
     "levels of the chosen game."},
    {"field:level", "Select level", false,
     "Choosing a level makes it the level the game starts at and closes this window; Escape closes"
     " it without a change."},
    {"field:nomonsters", "Monsters enabled", false,
     "Whether the game has monsters; unticked, the game starts with -nomonsters."},
    {"field:fast", "Fast monsters", false,
     "Whether the monsters are fast; ticked, the game starts with -fast."},
    {"field:respawn", "Respawning monsters", false,
     "Whether the monsters respawn; ticked, the game starts with -respawn."},
    {"field:gametype", "Game type", false,
     "The kind of network game: \"Co-operative\", \"Deathmatch\" (-deathmatch) or \"Deathmatch 2.0\" "
     "(-altdeath)."},
    {"field:timer", "Time limit", false,
     "The time limit of the network game in minutes, passed with -timer; 0 means none."},
    {"field:privateserver", "Register with master server", false,
     "Whether the server registers with the master server; unticked, it starts with "
     "-privateserver."},
    {"field:udpport", "UDP port", false,
     "The UDP port of the server, passed with -port."},
    {"field:wads", "Add WADs", false,
     "The file name of a WAD file for the game to load besides the IWAD, passed with -file. Empty "
     "lines are left out."},
    {"field:extra_params", "Extra command line parameters", false,
     "A line of options for the game, passed as typed; one line may hold several. Empty lines are "
     "left out."},
    {"field:join_address", "Connect to address:", false,
     "Joins the network game at the address typed beside it, with -connect."},
    {"field:address", "Connect to address:", false,
     "The address of the server to join. Typing one chooses \"Connect to address:\"; connecting "
     "without one asks for it."},
    {"field:autojoin", "Auto-join LAN game", false,
     "Searches the local network for a game and joins it, with -autojoin."},
    {"field:screen_size", "Screen mode", false,
     "The size of the game's screen in pixels, width by height. Full screen offers the display's "
     "modes that the game can use, a window fixed sizes that follow \"Fix aspect ratio\"; when the "
     "list offered changes, the size nearest to the one last chosen is taken."},
};
// clang-format on

}  // namespace

// The span views kTopics itself rather than a copy, so it stays usable for as long as the
// program's static data exists. Its length comes from the array type, so a new entry is included
// without a count to update. Entries come in table order, with main menu topics and others mixed;
// a caller that wants only the main menu's must filter on main_menu.
std::span<const widget_topic_t> WidgetTopics() { return kTopics; }

// Scans the table from the front and stops at the first match, so if two entries ever had the same
// id, the later one could not be reached from here. The pointer leads into the static table: the
// caller does not own it, and it does not depend on the lifetime of the text behind `id`.
const widget_topic_t* FindTopic(std::string_view id) {
  for (const widget_topic_t& topic : kTopics) {
    // This compares characters, not pointers, and the whole id must match, including case, prefix
    // and spaces. "button:  No   " is found only with its two spaces before the word and three
    // after it, and "field:address" does not match the entry "field:join_address". A button whose
    // label changes therefore needs the same change in its id wherever that id is asked for.
    if (id == topic.id) return &topic;
  }
  // Reached for an empty id, for a label without its prefix such as "Warp", and for a wrong prefix
  // such as "field:Quit".
  return nullptr;
}

// Returns a reference, so callers have no null case to handle; the price is that a mistyped id
// ends the whole program at once. An id that may have no topic belongs in FindTopic instead.
const widget_topic_t& TopicOf(std::string_view id) {
  const widget_topic_t* topic = FindTopic(id);
  // Only the program's own ids are asked for; any other is a fault of the program.
  if (topic == nullptr) std::abort();
  // The pointer is not null here, since abort does not return. The reference names the table's own
  // entry and outlasts this call.
  return *topic;
}
