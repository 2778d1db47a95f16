#include "Colors.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <array>
#include <utility>

namespace quenmark::ui {

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system colour indices in order, each on the palette colour that plays the
// same part on this desktop. Index 25 has never been assigned; it and anything past the
// table give black.
constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr std::array<SystemRole, 31> kSystemRoles{{
    {A, QPalette::Button},                           // 0 scroll bar
    {A, QPalette::Dark},                             // 1 desktop
    {A, QPalette::Highlight},                        // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {A, QPalette::Window},                           // 4 menu
    {A, QPalette::Base},                             // 5 window
    {A, QPalette::Shadow},                           // 6 window frame
    {A, QPalette::WindowText},                       // 7 menu text
    {A, QPalette::Text},                             // 8 window text
    {A, QPalette::HighlightedText},                  // 9 caption text
    {A, QPalette::Window},                           // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {A, QPalette::Mid},                              // 12 application workspace
    {A, QPalette::Highlight},                        // 13 highlight
    {A, QPalette::HighlightedText},                  // 14 highlight text
    {A, QPalette::Button},                           // 15 button face
    {A, QPalette::Dark},                             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 grey text
    {A, QPalette::ButtonText},                       // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {A, QPalette::Light},                            // 20 button highlight
    {A, QPalette::Shadow},                           // 21 3-D dark shadow
    {A, QPalette::Midlight},                         // 22 3-D light
    {A, QPalette::ToolTipText},                      // 23 info text
    {A, QPalette::ToolTipBase},                      // 24 info background
    {A, QPalette::NoRole},                           // 25 unassigned
    {A, QPalette::Link},                             // 26 hot-track
    {A, QPalette::Highlight},                        // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},       // 28 inactive caption gradient
    {A, QPalette::Highlight},                        // 29 menu highlight
    {A, QPalette::Window},                           // 30 menu bar
}};

} // namespace

QColor toQColor(settings::ColorValue value, const QPalette& palette) {
    if (!settings::isSystemColor(value))
        return {settings::redOf(value), settings::greenOf(value), settings::blueOf(value)};
    const int index = settings::systemColorIndex(value);
    if (index < 0 || index >= static_cast<int>(kSystemRoles.size()) ||
        kSystemRoles[index].role == QPalette::NoRole)
        return {Qt::black};
    const SystemRole& entry = kSystemRoles[index];
    return palette.color(entry.group, entry.role);
}

settings::ColorValue fromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return settings::makeDirectColor(rgb.red(), rgb.green(), rgb.blue());
}

ViewColors::ViewColors(QWidget& view, BackgroundChanged backgroundChanged)
    : view_(view), backgroundChanged_(std::move(backgroundChanged)) {}

void ViewColors::setText(settings::ColorValue color) {
    text_ = color;
    apply();
}

void ViewColors::setBackground(settings::ColorValue color) {
    background_ = color;
    shownBackground_ = QColor();
    apply();
}

QColor ViewColors::resolvedText() const {
    return toQColor(text_, QApplication::palette(&view_));
}

QColor ViewColors::resolvedBackground() const {
    return toQColor(background_, QApplication::palette(&view_));
}

void ViewColors::setSelectionShown(bool shown) {
    selectionShown_ = shown;
    apply();
}

void ViewColors::apply() {
    // System colours come from the desktop's palette, not from the view's own.
    const QPalette system = QApplication::palette(&view_);
    const QColor text = resolvedText();
    const QColor background = resolvedBackground();
    QPalette shown = view_.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        shown.setColor(group, QPalette::Text, text);
        shown.setColor(group, QPalette::Base, background);
        shown.setColor(group, QPalette::Window, background);
        shown.setColor(group, QPalette::Highlight,
                       selectionShown_ ? system.color(group, QPalette::Highlight) : background);
        shown.setColor(group, QPalette::HighlightedText,
                       selectionShown_ ? system.color(group, QPalette::HighlightedText) : text);
    }
    applying_ = true;
    view_.setPalette(shown);
    applying_ = false;
    if (background != shownBackground_) {
        shownBackground_ = background;
        backgroundChanged_(background);
    }
}

void ViewColors::follow(const QEvent& event) {
    const QEvent::Type type = event.type();
    if (type == QEvent::ApplicationPaletteChange || type == QEvent::StyleChange ||
        (type == QEvent::PaletteChange && !applying_))
        queue();
}

void ViewColors::queue() {
    // NOTE: while a new application palette is handed down, QApplication::palette(widget)
    // still gives the old one, so system colours are resolved once it has settled.
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(
        &view_,
        [this] {
            queued_ = false;
            apply();
        },
        Qt::QueuedConnection);
}

} // namespace quenmark::ui
