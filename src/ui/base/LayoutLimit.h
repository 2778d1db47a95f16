#pragma once
// How large a font Qt's text layout can lay a text out in. Header only: the print module
// uses it too and links nothing of the window.
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace quenmark::ui {

// NOTE: Qt 6.4's document layout gives a document without pages (every text view) a page
// height of QFIXED_MAX, 2^23 pixels, and once a line would cross it asks for a new page that
// never comes: QTextDocumentLayoutPrivate::layoutBlock loops for ever. A paged layout (print)
// has no such loop, but its coordinates wrap at 2^25 pixels.
inline constexpr double kLayoutHeightLimit = 8388607.0;

// The largest pixel size at which a text of this many characters, in this face, stays below
// the limit however narrow it is laid out: every line holds at least one character, and a
// line is one line spacing tall (rounded up) at most.
inline int largestPixelSize(const QFont& face, qsizetype characters) {
    QFont probe = face;
    constexpr int kProbe = 1000;
    probe.setPixelSize(kProbe);
    const double spacing = std::max<double>(QFontMetricsF(probe).lineSpacing(), kProbe) / kProbe;
    const double perLine =
        kLayoutHeightLimit / static_cast<double>(std::max<qsizetype>(characters, 1));
    // One pixel of rounding per line, and the document's margins.
    return std::max(1, static_cast<int>(std::floor((perLine - 2.0) / spacing)) - 2);
}

} // namespace quenmark::ui
