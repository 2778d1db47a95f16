// The Options menu: colours, font, stay on top and the bars.
#include "Colors.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "Unit1.h"
#include "UserDialogs.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>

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
    // Also after a cancel.
    paintPanel();
}

void TForm1::Default1Click() {
    main_->setTextColor(settings::kSystemWindowTextColor);
    main_->setBackgroundColor(settings::kSystemWindowColor);
    QFont font = main_->displayFont();
    // A style name ("Bold Italic") would outrank the weight and slant set here.
    font.setStyleName(QString());
    font.setBold(false);
    font.setItalic(false);
    main_->setDisplayFont(font);
}

void TForm1::Font1Click() {
    const QFont shown = main_->displayFont();
    // The dialog speaks points; the display keeps the pixel height the settings file maps
    // points onto, so the size shown is the size that will be saved.
    QFont preset = shown;
    preset.setPointSize(offeredPoints(pointSize(), main_->font()));
    // A face that is not installed (Arial on many desktops) is drawn in a stand-in; the
    // dialog shows the stand-in, and the face named stays unless the user picks another.
    // Asked of the font drawn: at a size past drawing, the face would not load.
    if (!QFontDatabase::hasFamily(shown.family()))
        preset.setFamily(QFontInfo(main_->font()).family());
    const FontChoice current{preset, main_->resolvedTextColor()};
    const auto chosen = dialogs_->chooseFont(current);
    if (!chosen)
        return;

    // Only face, size and the four style flags carry over; whatever else the dialog's
    // font holds (a style name, a finer weight) would fight a later Default.
    QFont font(chosen->font.family() == preset.family() ? shown.family() : chosen->font.family());
    setPointSize(font, chosenPoints(chosen->font));
    font.setBold(chosen->font.weight() > QFont::Normal);
    font.setItalic(chosen->font.italic());
    font.setUnderline(chosen->font.underline());
    font.setStrikeOut(chosen->font.strikeOut());
    main_->setDisplayFont(font);
    // An untouched colour stays as it was, a system colour included.
    if (chosen->color != current.color)
        main_->setTextColor(fromQColor(chosen->color));
}

void TForm1::zoomDisplay(int steps) {
    QFont font = main_->displayFont();
    const auto points =
        zoomedPoints(pointSize(), steps, main_->largestPixelSize(font), screenDpi());
    if (!points)
        return;
    // The same change as the Font command, so the settings file keeps it.
    setPointSize(font, *points);
    main_->setDisplayFont(font);
}

void TForm1::Stayontop1Click() {
    // The item toggled its own check mark when it was clicked.
    setStayOnTop(commands_->action(Command::Stayontop1)->isChecked());
}

} // namespace quenmark::ui
