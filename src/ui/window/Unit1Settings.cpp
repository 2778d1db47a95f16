// The window's look, mapped onto the values of the settings file.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "PlatformChoice.h"
#include "Unit1.h"

#include <QAction>
#include <QGuiApplication>
#include <QWindow>

namespace quenmark::ui {

int TForm1::screenDpi() const {
    // The ui:: prefix is needed because this member hides the free function of the same name. A
    // window without a screen is measured on the primary one.
    return ui::screenDpi(screen() ? screen() : QGuiApplication::primaryScreen());
}

int TForm1::pointSize() const {
    return fontSizing_.points(screenDpi());
}

// Records the size in fontSizing_ as well as in the font, so the caller must hand that font to the
// display; otherwise pointSize() and the saved size would differ from what is shown.
void TForm1::setPointSize(QFont& font, int points) {
    fontSizing_.setPoints(points, screenDpi());
    applyFontHeight(font, fontSizing_.height());
}

void TForm1::setFontHeight(QFont& font, int height) {
    fontSizing_.setHeight(height);
    applyFontHeight(font, height);
}

bool TForm1::staysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm1::setStayOnTop(bool on) {
    if (staysOnTop() == on)
        return;
    const bool wasVisible = isVisible();
    const QByteArray geometry = saveGeometry();
    // NOTE: on X11 this recreates the native window; restoring the geometry
    // before showing keeps it from moving by the frame's size.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides a visible window, so it is shown again here. One that was still
    // hidden, as when FormCreate applies the settings, stays hidden.
    if (wasVisible) {
        restoreGeometry(geometry);
        show();
    }
}

void TForm1::applySettings(const settings::Settings& values) {
    main_->setBackgroundColor(values.color);
    main_->setTextColor(values.fontColor);

    QFont font = main_->displayFont();
    const std::string face =
        settings::faceNameToApply(font.family().toStdString(), values.fontName);
    font.setFamily(QString::fromStdString(face));
    setPointSize(font, values.fontSize);
    main_->setDisplayFont(font);

    // The toggled connections made in buildCommands and buildBars show or hide the bars, so those
    // must have run before this.
    commands_->action(Command::Toolbar1)->setChecked(values.toolBar);
    commands_->action(Command::StatusBar2)->setChecked(values.statusBar);

    // The size asked for is the outer one, frame included; fitOuterSize corrects the client size
    // from it once the frame is known.
    outer_.ask(QPoint(values.window.left, values.window.top),
               QSize(values.window.width, values.window.height));
    move(outer_.askedPos());
    resize(outer_.unframedSize(primaryDesktopSize()));

    if (values.stayOnTop)
        setStayOnTop(true);
    commands_->action(Command::Stayontop1)->setChecked(values.stayOnTop);

    font = main_->displayFont();
    if (values.bold)
        font.setBold(true);
    if (values.italic)
        font.setItalic(true);
    main_->setDisplayFont(font);
}

void TForm1::fitOuterSize() {
    // Without a native window the frame counts as zero on all sides.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (const auto fit = outer_.fit(frame, primaryDesktopSize())) {
        resize(fit->clientSize);
        move(fit->pos);
    }
}

settings::Settings TForm1::collectSettings() const {
    settings::Settings values;
    values.color = main_->backgroundColor();
    values.fontColor = main_->textColor();
    const QFont font = main_->displayFont();
    values.fontName = font.family().toStdString();
    // Read from fontSizing_, where setPointSize and setFontHeight record each change, not from the
    // QFont.
    values.fontSize = pointSize();
    // Includes the frame, as outer_.ask expects: a client 647 wide with 4-pixel side borders is
    // kept as 655.
    QRect outer = frameGeometry();
    // NOTE: a Wayland client learns no position of its own; the one read stays.
    if (!platformKnowsWindowPosition(QGuiApplication::platformName().toStdString()))
        outer.moveTopLeft(outer_.askedPos());
    values.window = {outer.left(), outer.top(), outer.width(), outer.height()};
    values.stayOnTop = staysOnTop();
    values.toolBar = commands_->action(Command::Toolbar1)->isChecked();
    values.statusBar = commands_->action(Command::StatusBar2)->isChecked();
    values.bold = font.bold();
    values.italic = font.italic();
    return values;
}

} // namespace quenmark::ui
