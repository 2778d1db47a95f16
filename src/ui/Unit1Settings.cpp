// The window's look, mapped onto the values of the settings file.
#include "ui/CommandTable.h"
#include "ui/DisplayArea.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

namespace quenmark::ui {

// The vertical figure, because font heights are converted with it. With no screen at all, 96 keeps
// the conversions working.
int TForm1::screenDpi() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// The display keeps its size as a pixel height, as the settings file maps points onto it.
int TForm1::pointSize(const QFont& font) const {
    // A font set in points reports a pixel size of -1, so the size it resolves to is used instead.
    // The height is passed on negated, since a positive one would mean a cell height.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return settings::heightToPoints(-pixels, screenDpi());
}

void TForm1::setPointSize(QFont& font, int points) const {
    // Either sign ends as a positive pixel size, -16 and 16 both giving 16.
    const int height = settings::pointsToHeight(points, screenDpi());
    // A height of 0 asks for the default size; a positive one is a cell height.
    if (height != 0)
        font.setPixelSize(height < 0 ? -height : height);
}

bool TForm1::staysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm1::setStayOnTop(bool on) {
    if (staysOnTop() == on)
        return;
    // Changing the flag hides the window, so its visibility and geometry must be read first.
    const bool wasVisible = isVisible();
    const QByteArray geometry = saveGeometry();
    // NOTE: on X11 this recreates the native window; restoring the geometry
    // before showing keeps it from moving by the frame's size.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // A window that was hidden stays hidden, with the flag set for its next show.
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

    action(Command::Toolbar1)->setChecked(values.toolBar);
    action(Command::StatusBar2)->setChecked(values.statusBar);

    // The saved size includes the frame, but resize() sets the area inside it. The full size is
    // applied for now, and the pending flag records that fitOuterSize() has yet to take the frame
    // off.
    outerRect_ =
        QRect(values.window.left, values.window.top, values.window.width, values.window.height);
    move(outerRect_.topLeft());
    resize(outerRect_.size());
    outerSizePending_ = true;

    if (values.stayOnTop)
        setStayOnTop(true);
    action(Command::Stayontop1)->setChecked(values.stayOnTop);
    // The bars follow the check marks, which must therefore be set first.
    toolBar_->setVisible(action(Command::Toolbar1)->isChecked());
    statusBar_->setVisible(action(Command::StatusBar2)->isChecked());

    // Bold and italic are added to the font as the display now holds it; a false value does not
    // clear a style already there.
    font = main_->displayFont();
    if (values.bold)
        font.setBold(true);
    if (values.italic)
        font.setItalic(true);
    main_->setDisplayFont(font);
}

void TForm1::fitOuterSize() {
    // Cleared before the early return, so a window without a frame counts as fitted too.
    outerSizePending_ = false;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        return;
    // An outer size of 800 by 600 with a frame of 4 at the left, right and bottom and 30 at the
    // top leaves 792 by 566.
    resize(outerRect_.width() - frame.left() - frame.right(),
           outerRect_.height() - frame.top() - frame.bottom());
    move(outerRect_.topLeft());
}

settings::Settings TForm1::collectSettings() const {
    settings::Settings values;
    values.color = main_->backgroundColor();
    values.fontColor = main_->textColor();
    const QFont font = main_->displayFont();
    values.fontName = font.family().toStdString();
    values.fontSize = pointSize(font);
    // Measured with the frame, because applySettings() reads these numbers as the outer size; the
    // inner size would shrink the window at each save and load.
    const QRect outer = frameGeometry();
    values.window = {outer.left(), outer.top(), outer.width(), outer.height()};
    values.stayOnTop = staysOnTop();
    // Check marks, not isVisible(), which is false for the bars while the window itself is hidden.
    values.toolBar = action(Command::Toolbar1)->isChecked();
    values.statusBar = action(Command::StatusBar2)->isChecked();
    values.bold = font.bold();
    values.italic = font.italic();
    return values;
}

} // namespace quenmark::ui
