// The least a Qt Widgets window with the reader's parts costs: a menu bar with the same menus
// and items (captions only), a bar of five text buttons, a status bar and a read-only text view
// showing one line.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));

    const struct {
        const char* title;
        const char* items[6];
    } menus[] = {
        {"&File", {"&Print...", "&Save", "E&xit"}},
        {"&Edit", {"Select &All", "&Copy"}},
        {"&Search", {"&Find..."}},
        {"&Verse", {"&Next", "&Previous", "&Selected", "&Random", "&Flash", "&All"}},
        {"&Options", {"&Color", "&Font...", "Stay on top", "Tool Bar", "Status Bar", "Hide menu"}},
        {"&Help", {"The &Comment", "&About", "&Read me", "&Online resources"}},
    };
    for (const auto& menu : menus) {
        QMenu* added = window.menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const char* item : menu.items)
            if (item)
                added->addAction(QString::fromLatin1(item));
    }
    QToolBar* buttons = window.addToolBar(QStringLiteral("Buttons"));
    for (const char* caption : {"Prev", "Next", "Select", "Random", "Flash"})
        buttons->addAction(QString::fromLatin1(caption));
    window.statusBar();

    auto* view = new QTextEdit(&window);
    view->setReadOnly(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    view->setFont(font);
    view->setPlainText(QStringLiteral(
        "II,5. A line of about the length of a verse, long enough to wrap once or twice in a "
        "window of the reader's first size, as the verses do."));
    window.setCentralWidget(view);
    window.setGeometry(2, 2, 200, 200);
    window.show();
    return QApplication::exec();
}
