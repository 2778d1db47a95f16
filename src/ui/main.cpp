#include "ui/HintStyle.h"
#include "ui/QtUserDialogs.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
