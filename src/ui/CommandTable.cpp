#include "ui/CommandTable.h"

#include "ui/Unit1.h"

namespace quenmark::ui {

namespace {

using K = CommandKind;
constexpr int kCtrl = 0x4000;

// clang-format off
const CommandRow kCommands[] = {
    // name, parent, caption, shortcut, image, kind, checked, handler
    {"File1", "TBToolbar1", "&File", 0, -1, K::Submenu, false, nullptr},
    {"Print1", "File1", "&Print...", 0, 5, K::Item, false, &TForm1::Print1Click},
    {"Save1", "File1", "&Save", kCtrl + 'S', 6, K::Item, false, &TForm1::Save1Click},
    {"Exit1", "File1", "E&xit", 0, -1, K::Item, false, &TForm1::Exit1Click},
    {"Edit1", "TBToolbar1", "&Edit", 0, -1, K::Submenu, false, nullptr},
    {"Selectall1", "Edit1", "Select &All", 0, -1, K::Item, false, &TForm1::Selectall1Click},
    {"Copy1", "Edit1", "&Copy", kCtrl + 'C', 7, K::Item, false, &TForm1::Copy1Click},
    {"Search1", "TBToolbar1", "&Search", 0, -1, K::Submenu, false, nullptr},
    {"Find1", "Search1", "&Find...", kCtrl + 'F', 8, K::Item, false, &TForm1::Find1Click},
    {"Verse1", "TBToolbar1", "&Verse", 0, -1, K::Submenu, false, nullptr},
    {"Next1", "Verse1", "&Next", 'N', 1, K::Item, false, &TForm1::Next1Click},
    {"Previous1", "Verse1", "&Previous", 'P', 0, K::Item, false, &TForm1::Previous1Click},
    {"Selected1", "Verse1", "&Selected", 'S', 2, K::Item, false, &TForm1::Selected1Click},
    {"Random1", "Verse1", "&Random", 'R', 3, K::Item, false, &TForm1::Random1Click},
    {"Flash1", "Verse1", "&Flash", 'F', 4, K::Item, false, &TForm1::Flash1Click},
    {"All1", "Verse1", "&All", 'A', -1, K::Item, false, &TForm1::All1Click},
    {"Options1", "TBToolbar1", "&Options", 0, -1, K::Submenu, false, nullptr},
    {"Color1", "Options1", "&Color", 0, 11, K::Submenu, false, nullptr},
    {"Text1", "Color1", "&Text...", 0, -1, K::Item, false, &TForm1::Text1Click},
    {"Background1", "Color1", "&Background...", 0, -1, K::Item, false, &TForm1::Background1Click},
    {"Default1", "Color1", "&Default", 0, -1, K::Item, false, &TForm1::Default1Click},
    {"Font1", "Options1", "&Font...", 0, 12, K::Item, false, &TForm1::Font1Click},
    {"Stayontop1", "Options1", "Stay on top", 0, -1, K::CheckItem, true, &TForm1::Stayontop1Click},
    {"Toolbar1", "Options1", "Tool Bar", 0, -1, K::CheckItem, true, &TForm1::Toolbar1Click},
    {"StatusBar2", "Options1", "Status Bar", 0, -1, K::CheckItem, true, &TForm1::StatusBar2Click},
    {"HideMenu", "Options1", "Hide menu", 0, -1, K::CheckItem, false, &TForm1::HideMenuClick},
    {"Help1", "TBToolbar1", "&Help", 0, -1, K::Submenu, false, nullptr},
    {"TheComment1", "Help1", "The &Comment", 0, 13, K::Item, false, &TForm1::TheComment1Click},
    {"About1", "Help1", "&About", 0, 14, K::Item, false, &TForm1::About1Click},
    {"Help2", "Help1", "&Read me", 0, 15, K::Item, false, &TForm1::Help2Click},
    {"Quorvel1", "Help1", "&Online resouces...", 0, 10, K::Submenu, false, nullptr},
    {"Halvenor1", "Quorvel1", "Halvenor", 0, 9, K::Item, false, &TForm1::Halvenor1Click},
    {"Brightmere1", "Quorvel1", "Brightmere", 0, 9, K::Item, false, &TForm1::Brightmere1Click},
    {"Starweft1", "Quorvel1", "Starweft", 0, 9, K::Item, false, &TForm1::Starweft1Click},
    // The display's context menu; "Show Menu" follows it.
    {"Selectall2", "PopupMenu1", "Select &All", 0, -1, K::Item, false, &TForm1::Selectall1Click},
    {"Copy2", "PopupMenu1", "&Copy", 0, -1, K::Item, false, &TForm1::Copy1Click},
    // The button bar, left to right; the caption is the hint.
    {"TBItem2", "Toolbar", "Prev", 0, 0, K::Button, false, &TForm1::Previous1Click},
    {"TBItem1", "Toolbar", "Next", 0, 1, K::Button, false, &TForm1::Next1Click},
    {"TBItem4", "Toolbar", "Select", 0, 2, K::Button, false, &TForm1::Selected1Click},
    {"TBItem3", "Toolbar", "Random", 0, 3, K::Button, false, &TForm1::Random1Click},
    {"TBItem5", "Toolbar", "Flash", 0, 4, K::Button, false, &TForm1::Flash1Click},
};
// clang-format on

} // namespace

std::span<const CommandRow> commandTable() {
    return kCommands;
}

} // namespace quenmark::ui
