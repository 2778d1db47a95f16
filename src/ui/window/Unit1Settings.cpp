// The window's look, mapped onto the values of the settings file.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "PlatformChoice.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>

namespace quenmark::ui {

int TForm1::screenDpi() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : settings::kFallbackDpi;
}

int TForm1::pointSize() const {
    if (givenPoints_ && settings::pointsToHeight(*givenPoints_, screenDpi()) == fontHeight_)
        return *givenPoints_;
    return settings::heightToPoints(fontHeight_, screenDpi());
}

void TForm1::setPointSize(QFont& font, int points) {
    setFontHeight(font, settings::pointsToHeight(points, screenDpi()));
    givenPoints_ = points;
}

void TForm1::setFontHeight(QFont& font, int height) {
    fontHeight_ = height;
    givenPoints_.reset();
    if (height == 0) {
        const QFont standard = QApplication::font();
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
        return;
    }
    // Computed wide: the magnitude of INT_MIN is no int.
    double pixels = height < 0 ? -static_cast<double>(height) : static_cast<double>(height);
    if (height > 0) {
        // A cell height includes the leading above the characters: scale by this face's ratio.
        QFont probe = font;
        probe.setPixelSize(1000);
        const qreal cell = QFontMetricsF(probe).height();
        if (cell > 0)
            pixels = pixels * 1000.0 / cell;
    }
    font.setPixelSize(static_cast<int>(std::clamp(std::round(pixels), 1.0, double(INT_MAX))));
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

    commands_->action(Command::Toolbar1)->setChecked(values.toolBar);
    commands_->action(Command::StatusBar2)->setChecked(values.statusBar);

    outerPos_ = QPoint(values.window.left, values.window.top);
    outerSize_ = QSize(values.window.width, values.window.height);
    move(outerPos_);
    resize(boundedOuterSize(QMargins()));
    outerSizePending_ = true;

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

// NOTE: X11 window managers let a window grow far past the screen, and a window of 100000
// pixels squared costs gigabytes of memory; the largest size is the whole desktop's, plus the
// frame, as other platforms' window managers have it. Nor do they keep a window from being
// smaller than its frame: Qt unmaps a window whose client area comes out empty, and the
// program runs on unseen. The smallest size leaves the title bar with its buttons and a line
// of client area. The place is used as it stands.
QSize TForm1::boundedOuterSize(const QMargins& frame) const {
    const QSize smallest(std::max(kSmallestOuterSize.width(), frame.left() + frame.right() + 1),
                         std::max(kSmallestOuterSize.height(), frame.top() + frame.bottom() + 1));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return outerSize_.expandedTo(smallest);
    const QSize desktop = screen->virtualSize();
    return outerSize_
        .boundedTo(QSize(desktop.width() + frame.left() + frame.right(),
                         desktop.height() + frame.top() + frame.bottom()))
        .expandedTo(smallest);
}

void TForm1::fitOuterSize() {
    outerSizePending_ = false;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        return;
    const QSize outer = boundedOuterSize(frame);
    resize(outer.width() - frame.left() - frame.right(),
           outer.height() - frame.top() - frame.bottom());
    move(outerPos_);
}

settings::Settings TForm1::collectSettings() const {
    settings::Settings values;
    values.color = main_->backgroundColor();
    values.fontColor = main_->textColor();
    const QFont font = main_->displayFont();
    values.fontName = font.family().toStdString();
    values.fontSize = pointSize();
    QRect outer = frameGeometry();
    // NOTE: a Wayland client learns no position of its own; the one read stays.
    if (!platformKnowsWindowPosition(QGuiApplication::platformName().toStdString()))
        outer.moveTopLeft(outerPos_);
    values.window = {outer.left(), outer.top(), outer.width(), outer.height()};
    values.stayOnTop = staysOnTop();
    values.toolBar = commands_->action(Command::Toolbar1)->isChecked();
    values.statusBar = commands_->action(Command::StatusBar2)->isChecked();
    values.bold = font.bold();
    values.italic = font.italic();
    return values;
}

} // namespace quenmark::ui
