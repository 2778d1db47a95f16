#include "DocumentPositions.h"

#include <QTextBlock>
#include <algorithm>

namespace quenmark::ui {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool isWholeWordAt(const QString& text, qsizetype at, qsizetype length) {
    const qsizetype after = at + length;
    return (at == 0 || !isWordCharacter(text[at - 1])) &&
           (after >= text.size() || !isWordCharacter(text[after]));
}

} // namespace

int crlfLength(const QTextDocument& document) {
    return document.characterCount() - 1 + document.blockCount() - 1;
}

int toCrlf(const QTextDocument& document, int documentPosition) {
    return documentPosition + document.findBlock(documentPosition).blockNumber();
}

int toDocument(const QTextDocument& document, int crlfPosition) {
    crlfPosition = std::clamp(crlfPosition, 0, crlfLength(document));
    // The last line whose start, counted with CR LF breaks, is not past the position.
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (document.findBlockByNumber(middle).position() + middle <= crlfPosition)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = document.findBlockByNumber(low);
    const int offset = crlfPosition - (block.position() + low);
    // Past the CR means inside the break: the next line starts one further on.
    return block.position() + std::min(offset, block.length());
}

QString crlfText(const QTextDocument& document) {
    // Every line followed by a break, then the empty line after the last break.
    QString text;
    text.reserve(crlfLength(document));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text += QStringLiteral("\r\n");
        text += block.text();
    }
    return text;
}

QString crlfText(const QTextCursor& selection) {
    return selection.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

int crlfSelectionLength(const QTextCursor& cursor) {
    const QTextDocument& document = *cursor.document();
    return toCrlf(document, cursor.selectionEnd()) - toCrlf(document, cursor.selectionStart());
}

QTextCursor selectFromStart(const QTextCursor& cursor, int length) {
    const QTextDocument& document = *cursor.document();
    const int start = cursor.selectionStart();
    const qint64 end = qint64(toCrlf(document, start)) + std::max(length, 0);
    QTextCursor selection(cursor.document());
    selection.setPosition(start);
    selection.setPosition(
        toDocument(document, static_cast<int>(std::min<qint64>(end, crlfLength(document)))),
        QTextCursor::KeepAnchor);
    return selection;
}

int find(const QTextDocument& document, const QString& text, int start, int length,
         FindOptions options) {
    // NOTE: QTextDocument::find with FindWholeWords resumes after a rejected match and
    // so misses a whole word that starts inside it ("a." in "xa.a."); search ourselves.
    if (text.isEmpty())
        return -1;
    const QString haystack = crlfText(document);
    const qsizetype from = std::clamp<qsizetype>(start, 0, haystack.size());
    const qsizetype to = length < 0
                             ? haystack.size()
                             : std::min<qsizetype>(from + qsizetype(length), haystack.size());
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = haystack.indexOf(text, from, cs); at >= 0 && at + text.size() <= to;
         at = haystack.indexOf(text, at + 1, cs)) {
        if (!options.wholeWord || isWholeWordAt(haystack, at, text.size()))
            return static_cast<int>(at);
    }
    return -1;
}

} // namespace quenmark::ui
