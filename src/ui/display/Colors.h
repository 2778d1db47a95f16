#pragma once
// Colour values (0x00BBGGRR or 0x80000000 + system colour index) on Qt, and a text view's
// colours kept as such values so that system colours follow the desktop's palette.
#include "ColorValue.h"

#include <QColor>
#include <QPalette>
#include <functional>

class QEvent;
class QWidget;

namespace quenmark::ui {

QColor toQColor(settings::ColorValue value, const QPalette& palette);
settings::ColorValue fromQColor(const QColor& color); // always a direct colour

// Puts a view's text and background colours into its palette, resolved against the
// desktop's palette, and resolves them again when that palette changes. The selection is
// drawn in the desktop's highlight only while it is shown; otherwise it blends in.
class ViewColors {
public:
    using BackgroundChanged = std::function<void(const QColor& resolved)>;
    ViewColors(QWidget& view, BackgroundChanged backgroundChanged);

    settings::ColorValue text() const { return text_; }
    void setText(settings::ColorValue color);
    settings::ColorValue background() const { return background_; }
    // Always tells of the background: whoever follows it may have been set up after it was
    // first shown.
    void setBackground(settings::ColorValue color);
    QColor resolvedText() const;
    QColor resolvedBackground() const;

    // Puts the colours into the view's palette (and tells of a new background).
    void apply();
    void setSelectionShown(bool shown);
    // Call with each event the view gets, after the view has handled it.
    void follow(const QEvent& event);

private:
    void queue();

    QWidget& view_;
    BackgroundChanged backgroundChanged_;
    settings::ColorValue text_ = settings::kSystemWindowTextColor;
    settings::ColorValue background_ = settings::kSystemWindowColor;
    QColor shownBackground_;
    bool selectionShown_ = false;
    bool applying_ = false;
    bool queued_ = false;
};

} // namespace quenmark::ui
