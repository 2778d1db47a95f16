#pragma once
// The commands of the menus and the button bar, and the shape of the table's rows.
#include "PictureNames.h"

#include <cstddef>
#include <iterator>

namespace quenmark::ui {

// Every element the table builds, in table order: code names a command by its
// enumerator, so a misspelt one does not compile, and the same spelling is the
// element's Qt object name.
// clang-format off
#define QUENMARK_COMMANDS(X) \
    X(File1) X(Print1) X(Save1) X(Exit1) \
    X(Edit1) X(Selectall1) X(Copy1) \
    X(Search1) X(Find1) \
    X(Verse1) X(Next1) X(Previous1) X(Selected1) X(Random1) X(Flash1) X(All1) \
    X(Options1) X(Color1) X(Text1) X(Background1) X(Default1) X(Font1) \
    X(Stayontop1) X(Toolbar1) X(StatusBar2) X(HideMenu) \
    X(Help1) X(TheComment1) X(About1) X(Help2) \
    X(Quorvel1) X(Halvenor1) X(Brightmere1) X(Starweft1) \
    X(Selectall2) X(Copy2) \
    X(TBItem2) X(TBItem1) X(TBItem4) X(TBItem3) X(TBItem5)
// clang-format on

enum class Command {
#define QUENMARK_COMMAND_ENUMERATOR(name) name,
    QUENMARK_COMMANDS(QUENMARK_COMMAND_ENUMERATOR)
#undef QUENMARK_COMMAND_ENUMERATOR
};

// Every command in list order.
inline constexpr Command kCommandList[] = {
#define QUENMARK_COMMAND_ENTRY(name) Command::name,
    QUENMARK_COMMANDS(QUENMARK_COMMAND_ENTRY)
#undef QUENMARK_COMMAND_ENTRY
};
inline constexpr std::size_t kCommandCount = std::size(kCommandList);

// The element name, also the Qt object name.
const char* commandName(Command command);

enum class CommandKind {
    Submenu,   // a menu of the bar, or a submenu inside one
    Item,      // a menu item
    CheckItem, // a menu item with a check mark
    Button,    // a picture button of the button bar
};

// Where a row goes: one of the window's three command places, or a submenu of the table.
struct CommandParent {
    enum class Place { MenuBar, Submenu, ContextMenu, ButtonBar };
    Place place;
    Command submenu; // for Place::Submenu

    friend constexpr bool operator==(const CommandParent&, const CommandParent&) = default;
};

struct CommandRow {
    Command id;
    CommandParent parent;
    const char* caption; // menu caption, or a button's hint
    int shortcut;        // shortcut code, 0 for none
    Picture picture;
    CommandKind kind;
    bool checked; // initial check mark
    // The menu item whose command and picture a button shares; the row itself otherwise.
    Command runs;
};

} // namespace quenmark::ui
