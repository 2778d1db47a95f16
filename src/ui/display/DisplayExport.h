#pragma once
// The display's text for other programs: a Rich Text Format document of the whole text or
// of the selection, and the clipboard's data.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace quenmark::ui {

// In the font and colour given, one paragraph per line.
QByteArray toRtf(const QTextDocument& document, const QFont& font, const QColor& color);
QByteArray selectionToRtf(const QTextCursor& cursor, const QFont& font, const QColor& color);

// The selection as plain text and RTF, for the clipboard and for drags.
std::unique_ptr<QMimeData> selectionMimeData(const QTextCursor& cursor, const QFont& font,
                                             const QColor& color);

} // namespace quenmark::ui
