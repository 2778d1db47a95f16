// Linked with the program's own main: once the window is up, runs a fixed series of its
// commands through their menu items, as clicks would, and ends with Exit. Used to run the
// whole program under a memory checker without anyone at the keyboard.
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
const char* const kCommands[] = {
    "Next1",    "Next1",       "Previous1",  "Random1",  "All1",       "Selectall1", "Copy1",
    "Find1",    "TheComment1", "Toolbar1",   "Toolbar1", "StatusBar2", "StatusBar2", "HideMenu",
    "HideMenu", "Stayontop1",  "Stayontop1", "Default1", "Next1",      "Exit1",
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
    auto* action = window->findChild<QAction*>(QLatin1String(kCommands[index]));
    if (!action) {
        std::fprintf(stderr, "no menu item %s\n", kCommands[index]);
        std::exit(2);
    }
    std::printf("%s\n", kCommands[index]);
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
