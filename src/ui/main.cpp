#include "ui/HintStyle.h"
#include "ui/PlatformChoice.h"
#include "ui/QtUserDialogs.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    const bool platformChosen = quenmark::ui::applyPlatformChoice(argc, argv);
    QApplication app(argc, argv);
    // What the read-me viewer and the browser run on is theirs to choose.
    if (platformChosen)
        qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("Quenmark"));
    QApplication::setDesktopFileName(QStringLiteral("org.quenmark.Quenmark"));
    quenmark::ui::QtUserDialogs::resetCustomColors();
    // Before the window exists, so its widgets are polished once, not twice.
    quenmark::ui::installHintStyle();

    quenmark::ui::TForm1 form;
    form.show();
    QApplication::exec();
    return 0;
}
