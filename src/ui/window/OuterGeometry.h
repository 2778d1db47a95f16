#pragma once
// The main window's outer place and size, frame included, as the settings file keeps them:
// bounded by the desktop and by the smallest size, and fitted once the frame is known.
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <optional>

namespace quenmark::ui {

// The smallest outer size of the main window, frame included: room for a title bar's icon,
// a few letters of the title and its three buttons.
inline constexpr QSize kSmallestOuterSize(136, 39);

// `asked` no larger than the desktop plus the frame (when there is a desktop) and no smaller
// than kSmallestOuterSize or the frame with one pixel inside.
QSize boundedOuterSize(QSize asked, const QMargins& frame, std::optional<QSize> desktop);

// The size of the whole virtual desktop of the primary screen; none without a screen.
std::optional<QSize> primaryDesktopSize();

class OuterGeometry {
public:
    // Where the window goes: its client area and its outer place.
    struct Fit {
        QSize clientSize;
        QPoint pos;
    };

    // The place and size read; the size waits for the frame.
    void ask(QPoint pos, QSize size);
    QPoint askedPos() const { return pos_; }
    // The outer size before the frame is known.
    QSize unframedSize(std::optional<QSize> desktop) const;
    bool fitPending() const { return pending_; }
    // Ends the wait; none while the frame is unknown (null), which leaves the size as it is.
    std::optional<Fit> fit(const QMargins& frame, std::optional<QSize> desktop);

private:
    QPoint pos_;
    QSize size_;
    bool pending_ = false;
};

} // namespace quenmark::ui
