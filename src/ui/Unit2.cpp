/*
 * Names and titles the About dialog and makes the main window its parent.
 */
#include "ui/Unit2.h"

#include "ui/Unit1.h"

namespace quenmark::ui {

TAboutBox::TAboutBox(TForm1* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
}

} // namespace quenmark::ui
