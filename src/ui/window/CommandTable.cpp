#include "CommandTable.h"

#include "Unit1.h"
#include "VirtualKeyCodes.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace quenmark::ui {

namespace {

using C = Command;
using K = CommandKind;
using P = Picture;
using Place = CommandParent::Place;
constexpr int kCtrl = reader::vk::ShortcutCtrl;

constexpr CommandParent in(Command submenu) {
    return {Place::Submenu, submenu};
}
constexpr CommandParent kBar{Place::MenuBar, Command{}};
constexpr CommandParent kPopup{Place::ContextMenu, Command{}};

// A row of the command set's table with the window's handler beside it.
struct WindowCommand {
    CommandRow row;
    Handler handler;
};

constexpr WindowCommand menu(Command id, CommandParent parent, const char* caption,
                             Picture picture = P::None) {
    return {{id, parent, caption, 0, picture, K::Submenu, false, id}, nullptr};
}
constexpr WindowCommand item(Command id, CommandParent parent, const char* caption, int shortcut,
                             Picture picture, Handler handler) {
    return {{id, parent, caption, shortcut, picture, K::Item, false, id}, handler};
}
// Without a handler, what the item shows follows its check mark through signals.
constexpr WindowCommand check(Command id, const char* caption, bool checked, Handler handler) {
    return {{id, in(C::Options1), caption, 0, P::None, K::CheckItem, checked, id}, handler};
}
// A button runs a Verse item; the caption is its hint.
constexpr WindowCommand button(Command id, const char* hint, Command runs) {
    return {{id, {Place::ButtonBar, Command{}}, hint, 0, P::None, K::Button, false, runs}, nullptr};
}

} // namespace

// The handlers are the window's own: this table is the one place outside it that names them.
struct CommandTableRows {
    // clang-format off
    static constexpr WindowCommand kRows[] = {
        menu(C::File1, kBar, "&File"),
        item(C::Print1, in(C::File1), "&Print...", 0, P::Print, &TForm1::Print1Click),
        item(C::Save1, in(C::File1), "&Save", kCtrl + 'S', P::Save, &TForm1::Save1Click),
        item(C::Exit1, in(C::File1), "E&xit", 0, P::None, &TForm1::Exit1Click),
        menu(C::Edit1, kBar, "&Edit"),
        item(C::Selectall1, in(C::Edit1), "Select &All", 0, P::None, &TForm1::Selectall1Click),
        item(C::Copy1, in(C::Edit1), "&Copy", kCtrl + 'C', P::Copy, &TForm1::Copy1Click),
        menu(C::Search1, kBar, "&Search"),
        item(C::Find1, in(C::Search1), "&Find...", kCtrl + 'F', P::Find, &TForm1::Find1Click),
        menu(C::Verse1, kBar, "&Verse"),
        item(C::Next1, in(C::Verse1), "&Next", 'N', P::Next, &TForm1::Next1Click),
        item(C::Previous1, in(C::Verse1), "&Previous", 'P', P::Previous, &TForm1::Previous1Click),
        item(C::Selected1, in(C::Verse1), "&Selected", 'S', P::Select, &TForm1::Selected1Click),
        item(C::Random1, in(C::Verse1), "&Random", 'R', P::Random, &TForm1::Random1Click),
        item(C::Flash1, in(C::Verse1), "&Flash", 'F', P::Flash, &TForm1::Flash1Click),
        item(C::All1, in(C::Verse1), "&All", 'A', P::None, &TForm1::All1Click),
        menu(C::Options1, kBar, "&Options"),
        menu(C::Color1, in(C::Options1), "&Color", P::Colour),
        item(C::Text1, in(C::Color1), "&Text...", 0, P::None, &TForm1::Text1Click),
        item(C::Background1, in(C::Color1), "&Background...", 0, P::None, &TForm1::Background1Click),
        item(C::Default1, in(C::Color1), "&Default", 0, P::None, &TForm1::Default1Click),
        item(C::Font1, in(C::Options1), "&Font...", 0, P::Font, &TForm1::Font1Click),
        check(C::Stayontop1, "Stay on top", true, &TForm1::Stayontop1Click),
        check(C::Toolbar1, "Tool Bar", true, nullptr),
        check(C::StatusBar2, "Status Bar", true, nullptr),
        check(C::HideMenu, "Hide menu", false, nullptr),
        menu(C::Help1, kBar, "&Help"),
        item(C::TheComment1, in(C::Help1), "The &Comment", 0, P::Comment, &TForm1::TheComment1Click),
        item(C::About1, in(C::Help1), "&About", 0, P::About, &TForm1::About1Click),
        item(C::Help2, in(C::Help1), "&Read me", 0, P::Readme, &TForm1::Help2Click),
        menu(C::Quorvel1, in(C::Help1), "&Online resouces...", P::Online),
        item(C::Halvenor1, in(C::Quorvel1), "Halvenor", 0, P::Link, &TForm1::Halvenor1Click),
        item(C::Brightmere1, in(C::Quorvel1), "Brightmere", 0, P::Link, &TForm1::Brightmere1Click),
        item(C::Starweft1, in(C::Quorvel1), "Starweft", 0, P::Link, &TForm1::Starweft1Click),
        // The display's context menu; "Show Menu" follows it.
        item(C::Selectall2, kPopup, "Select &All", 0, P::None, &TForm1::Selectall1Click),
        item(C::Copy2, kPopup, "&Copy", 0, P::None, &TForm1::Copy1Click),
        // The button bar, left to right.
        button(C::TBItem2, "Prev", C::Previous1),
        button(C::TBItem1, "Next", C::Next1),
        button(C::TBItem4, "Select", C::Selected1),
        button(C::TBItem3, "Random", C::Random1),
        button(C::TBItem5, "Flash", C::Flash1),
    };
    // clang-format on
};

namespace {

constexpr const auto& kWindowCommands = CommandTableRows::kRows;

// The command set's table: the rows without the handlers.
constexpr auto kCommands = [] {
    std::array<CommandRow, std::size(kWindowCommands)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = kWindowCommands[i].row;
    return rows;
}();

constexpr const CommandRow& rowOf(Command command) {
    return kCommands[static_cast<std::size_t>(command)];
}

// One row per command, in the order of the list, so a command's row is found by its number;
// a submenu's rows come after it; a button runs a menu item.
constexpr bool rowsHoldTogether() {
    if (std::size(kCommands) != kCommandCount)
        return false;
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const CommandRow& row = kCommands[i];
        if (static_cast<std::size_t>(row.id) != i)
            return false;
        if (row.parent.place == CommandParent::Place::Submenu &&
            (static_cast<std::size_t>(row.parent.submenu) >= i ||
             rowOf(row.parent.submenu).kind != CommandKind::Submenu))
            return false;
        const CommandRow& runs = rowOf(row.runs);
        // NOTE: g++ with UBSan cannot compare member pointers at compile time, so the item a
        // button runs is checked by kind here; a test checks that it has a handler.
        if (row.kind == CommandKind::Button ? runs.kind != CommandKind::Item : row.runs != row.id)
            return false;
    }
    return true;
}
static_assert(rowsHoldTogether());

} // namespace

std::span<const CommandRow> commandTable() {
    return kCommands;
}

Handler handlerOf(Command command) {
    return kWindowCommands[static_cast<std::size_t>(command)].handler;
}

} // namespace quenmark::ui
