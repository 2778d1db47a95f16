// The Options menu: colours, font, stay on top and the bars.
#include "ui/Colors.h"
#include "ui/DisplayArea.h"
#include "ui/UserDialogs.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>

namespace quenmark::ui {

void TForm1::Text1Click() {
    reader_->stopFlash();
    if (const auto chosen = dialogs_->chooseColor(main_->resolvedTextColor()))
        main_->setTextColor(fromQColor(*chosen));
}

void TForm1::Background1Click() {
    reader_->stopFlash();
    if (const auto chosen = dialogs_->chooseColor(main_->resolvedBackgroundColor()))
        main_->setBackgroundColor(fromQColor(*chosen));
    // The panel follows the display's colour through its signal, cancel or not.
}

void TForm1::Default1Click() {
    main_->setTextColor(settings::kSystemWindowTextColor);
    main_->setBackgroundColor(settings::kSystemWindowColor);
    QFont font = main_->displayFont();
    font.setBold(false);
    font.setItalic(false);
    main_->setDisplayFont(font);
}

void TForm1::Font1Click() {
    const FontChoice current{main_->displayFont(), main_->resolvedTextColor()};
    const auto chosen = dialogs_->chooseFont(current);
    if (!chosen)
        return;
    QFont font = chosen->font;
    // The display keeps its size as a pixel height, as the settings file expects.
    if (font.pixelSize() <= 0) {
        const int points = qRound(font.pointSizeF());
        const int height = settings::pointsToHeight(points, screenDpi());
        font.setPixelSize(height < 0 ? -height : qMax(height, 1));
    }
    main_->setDisplayFont(font);
    if (chosen->color != current.color)
        main_->setTextColor(fromQColor(chosen->color));
}

void TForm1::Stayontop1Click() {
    // The item toggled its own check mark when it was clicked.
    setStayOnTop(action("Stayontop1")->isChecked());
}

void TForm1::Toolbar1Click() { toolBar_->setVisible(action("Toolbar1")->isChecked()); }

void TForm1::StatusBar2Click() { statusBar_->setVisible(action("StatusBar2")->isChecked()); }

} // namespace quenmark::ui
