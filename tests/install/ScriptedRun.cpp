// Linked with the program's own main: once the window is up, runs a fixed series of its
// commands through their menu items, as clicks would, and ends with Exit. Used to run the
// whole program under a memory checker without anyone at the keyboard.
#include "Commands.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// No item here opens a modal dialog: the run must end by itself.
using C = quenmark::ui::Command;
const C kCommands[] = {
    C::Next1,      C::Next1,      C::Previous1,  C::Random1,     C::All1,
    C::Selectall1, C::Copy1,      C::Find1,      C::TheComment1, C::Toolbar1,
    C::Toolbar1,   C::StatusBar2, C::StatusBar2, C::HideMenu,    C::HideMenu,
    C::Stayontop1, C::Stayontop1, C::Default1,   C::Next1,       C::Exit1,
};

QMainWindow* mainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

void runFrom(std::size_t index) {
    QMainWindow* window = mainWindow();
    if (!window) {
        QTimer::singleShot(50, [index] { runFrom(index); });
        return;
    }
    if (index == 0) // which window system the program's own start chose
        std::fprintf(stderr, "platform %s\n", qPrintable(QGuiApplication::platformName()));
    if (index == std::size(kCommands))
        return;
    const char* name = quenmark::ui::commandName(kCommands[index]);
    auto* action = window->findChild<QAction*>(QLatin1String(name));
    if (!action) {
        std::fprintf(stderr, "no menu item %s\n", name);
        std::exit(2);
    }
    std::printf("%s\n", name);
    std::fflush(stdout);
    action->trigger();
    // Let each command's repaints and queued work run before the next.
    QTimer::singleShot(20, [index] { runFrom(index + 1); });
}

void startScript() {
    QTimer::singleShot(0, [] { runFrom(0); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startScript)
