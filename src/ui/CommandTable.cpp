/*
 * Holds the program's commands as one constant table that ties each command to its place in a menu
 * or bar, its caption, shortcut, image and TForm1 handler. Rows hang together by name: the parent
 * column repeats the name of a submenu's row, or names a container that has no row here, such as
 * "PopupMenu1". A parallel array of names is generated from QUENMARK_COMMANDS, and a compile-time
 * check ties the table's order to the command numbers. Callers get the rows through commandTable
 * and a command's name through commandName.
 */
#include "ui/CommandTable.h"

#include "reader/VirtualKeyCodes.h"
#include "ui/Unit1.h"

#include <cstddef>
#include <iterator>

namespace quenmark::ui {

namespace {

using C = Command;
using K = CommandKind;
// Added to a capital letter in the shortcut column, which keeps kCtrl + 'S' on Save1 apart from
// the bare 'S' on Selected1.
constexpr int kCtrl = reader::vk::ShortcutCtrl;

// clang-format off
constexpr CommandRow kCommands[] = {
    // id, parent, caption, shortcut, image, kind, checked, handler
    {C::File1, "TBToolbar1", "&File", 0, -1, K::Submenu, false, nullptr},
    {C::Print1, "File1", "&Print...", 0, 5, K::Item, false, &TForm1::Print1Click},
    {C::Save1, "File1", "&Save", kCtrl + 'S', 6, K::Item, false, &TForm1::Save1Click},
    {C::Exit1, "File1", "E&xit", 0, -1, K::Item, false, &TForm1::Exit1Click},
    {C::Edit1, "TBToolbar1", "&Edit", 0, -1, K::Submenu, false, nullptr},
    {C::Selectall1, "Edit1", "Select &All", 0, -1, K::Item, false, &TForm1::Selectall1Click},
    {C::Copy1, "Edit1", "&Copy", kCtrl + 'C', 7, K::Item, false, &TForm1::Copy1Click},
    {C::Search1, "TBToolbar1", "&Search", 0, -1, K::Submenu, false, nullptr},
    {C::Find1, "Search1", "&Find...", kCtrl + 'F', 8, K::Item, false, &TForm1::Find1Click},
    {C::Verse1, "TBToolbar1", "&Verse", 0, -1, K::Submenu, false, nullptr},
    {C::Next1, "Verse1", "&Next", 'N', 1, K::Item, false, &TForm1::Next1Click},
    {C::Previous1, "Verse1", "&Previous", 'P', 0, K::Item, false, &TForm1::Previous1Click},
    {C::Selected1, "Verse1", "&Selected", 'S', 2, K::Item, false, &TForm1::Selected1Click},
    {C::Random1, "Verse1", "&Random", 'R', 3, K::Item, false, &TForm1::Random1Click},
    {C::Flash1, "Verse1", "&Flash", 'F', 4, K::Item, false, &TForm1::Flash1Click},
    {C::All1, "Verse1", "&All", 'A', -1, K::Item, false, &TForm1::All1Click},
    {C::Options1, "TBToolbar1", "&Options", 0, -1, K::Submenu, false, nullptr},
    {C::Color1, "Options1", "&Color", 0, 11, K::Submenu, false, nullptr},
    {C::Text1, "Color1", "&Text...", 0, -1, K::Item, false, &TForm1::Text1Click},
    {C::Background1, "Color1", "&Background...", 0, -1, K::Item, false, &TForm1::Background1Click},
    {C::Default1, "Color1", "&Default", 0, -1, K::Item, false, &TForm1::Default1Click},
    {C::Font1, "Options1", "&Font...", 0, 12, K::Item, false, &TForm1::Font1Click},
    {C::Stayontop1, "Options1", "Stay on top", 0, -1, K::CheckItem, true, &TForm1::Stayontop1Click},
    {C::Toolbar1, "Options1", "Tool Bar", 0, -1, K::CheckItem, true, &TForm1::Toolbar1Click},
    {C::StatusBar2, "Options1", "Status Bar", 0, -1, K::CheckItem, true, &TForm1::StatusBar2Click},
    {C::HideMenu, "Options1", "Hide menu", 0, -1, K::CheckItem, false, &TForm1::HideMenuClick},
    {C::Help1, "TBToolbar1", "&Help", 0, -1, K::Submenu, false, nullptr},
    {C::TheComment1, "Help1", "The &Comment", 0, 13, K::Item, false, &TForm1::TheComment1Click},
    {C::About1, "Help1", "&About", 0, 14, K::Item, false, &TForm1::About1Click},
    {C::Help2, "Help1", "&Read me", 0, 15, K::Item, false, &TForm1::Help2Click},
    {C::Quorvel1, "Help1", "&Online resouces...", 0, 10, K::Submenu, false, nullptr},
    {C::Halvenor1, "Quorvel1", "Halvenor", 0, 9, K::Item, false, &TForm1::Halvenor1Click},
    {C::Brightmere1, "Quorvel1", "Brightmere", 0, 9, K::Item, false, &TForm1::Brightmere1Click},
    {C::Starweft1, "Quorvel1", "Starweft", 0, 9, K::Item, false, &TForm1::Starweft1Click},
    // The display's context menu; "Show Menu" follows it.
    {C::Selectall2, "PopupMenu1", "Select &All", 0, -1, K::Item, false, &TForm1::Selectall1Click},
    {C::Copy2, "PopupMenu1", "&Copy", 0, -1, K::Item, false, &TForm1::Copy1Click},
    // The button bar, left to right; the caption is the hint.
    {C::TBItem2, "Toolbar", "Prev", 0, 0, K::Button, false, &TForm1::Previous1Click},
    {C::TBItem1, "Toolbar", "Next", 0, 1, K::Button, false, &TForm1::Next1Click},
    {C::TBItem4, "Toolbar", "Select", 0, 2, K::Button, false, &TForm1::Selected1Click},
    {C::TBItem3, "Toolbar", "Random", 0, 3, K::Button, false, &TForm1::Random1Click},
    {C::TBItem5, "Toolbar", "Flash", 0, 4, K::Button, false, &TForm1::Flash1Click},
};
// clang-format on

constexpr const char* kNames[] = {
#define QUENMARK_COMMAND_NAME(name) #name,
    QUENMARK_COMMANDS(QUENMARK_COMMAND_NAME)
#undef QUENMARK_COMMAND_NAME
};

// One row per command, in the order of the list, so a command's row is found by its number.
constexpr bool rowsFollowTheList() {
    // The loop below cannot notice rows missing at the end, since those before them still match
    // their positions; comparing with the number of names catches that.
    if (std::size(kCommands) != std::size(kNames))
        return false;
    // File1 must be number 0, Print1 number 1 and so on; swapping the rows of Print1 and Save1
    // would fail at i = 1.
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (static_cast<std::size_t>(kCommands[i].id) != i)
            return false;
    return true;
}
// A new command therefore needs its name in QUENMARK_COMMANDS and its row at the same position
// here, or the build stops.
static_assert(rowsFollowTheList());

} // namespace

// The command's number is the index, with no range check, so it must be a listed command. The
// result points to a string literal: it stays valid for the whole run and must not be freed.
const char* commandName(Command command) {
    return kNames[static_cast<std::size_t>(command)];
}

// The span views the constant array without copying it, so it stays valid for the whole run. A
// submenu's row comes before the rows that name it as parent, as Options1, Color1 and Text1 show,
// so a single pass in order meets each submenu before its contents. Handlers do not identify a
// row, because Copy1 and Copy2 share Copy1Click; use the id.
std::span<const CommandRow> commandTable() {
    return kCommands;
}

} // namespace quenmark::ui
