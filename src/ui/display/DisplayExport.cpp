/*
 * Turns display text into RTF and packs a selection for other programs. The whole document and a
 * selection are each split into lines first, then meet in rtfDocument(), which gives them one
 * shared style and leaves the markup to rtf::document(). selectionMimeData() puts that RTF beside
 * the plain text and hands ownership to its caller.
 */
#include "DisplayExport.h"

#include "RtfWriter.h"

#include <QFontInfo>
#include <QStringList>
#include <QTextBlock>
#include <string_view>
#include <vector>

namespace quenmark::ui {

namespace {

QByteArray rtfDocument(const QStringList& lines, const QFont& font, const QColor& color) {
    rtf::Style style;
    style.face = font.family().toStdU16String();
    // pointSizeF() is -1 for a font sized in pixels, as DisplayArea's is once its size has been
    // capped; QFontInfo then supplies the points.
    style.points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    style.color = {color.red(), color.green(), color.blue()};
    // The views borrow the characters of lines, which must stay unchanged until the document is
    // built.
    std::vector<std::u16string_view> views;
    views.reserve(static_cast<std::size_t>(lines.size()));
    for (QStringView line : lines)
        views.emplace_back(line.utf16(), static_cast<std::size_t>(line.size()));
    return QByteArray::fromStdString(rtf::document(views, style));
}

} // namespace

QByteArray toRtf(const QTextDocument& document, const QFont& font, const QColor& color) {
    // Every line, then the empty one after the last break.
    QStringList lines;
    lines.reserve(document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return rtfDocument(lines, font, color);
}

QByteArray selectionToRtf(const QTextCursor& cursor, const QFont& font, const QColor& color) {
    // selectedText() marks breaks between blocks with U+2029, so a selection over two lines splits
    // into two entries.
    return rtfDocument(cursor.selectedText().split(QChar::ParagraphSeparator), font, color);
}

std::unique_ptr<QMimeData> selectionMimeData(const QTextCursor& cursor, const QFont& font,
                                             const QColor& color) {
    auto data = std::make_unique<QMimeData>();
    // Other programs on this desktop expect plain text with LF line ends.
    data->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    const QByteArray rtf = selectionToRtf(cursor, font, color);
    // The same bytes go under both type names, so a program that looks for just one of them still
    // finds the RTF.
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    return data;
}

} // namespace quenmark::ui
