#include "ui/ErrorReport.h"
#include "ui/QtUserDialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenmark"));
    QApplication::setDesktopFileName(QStringLiteral("org.quenmark.Quenmark"));
    quenmark::ui::QtUserDialogs::resetCustomColors();

    quenmark::ui::TForm1 form;
    quenmark::ui::TAboutBox about(&form);
    form.setAboutBox(&about);
    form.show();
    QApplication::exec();
    return 0;
}
