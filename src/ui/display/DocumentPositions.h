#pragma once
// Positions in a plain-text document counted with each line break as two characters
// (CR LF), as the reader's timing and the find command expect, and find over that text.
// A position that falls between the CR and the LF of a break stands for the start of the
// next line. The document's own positions count a break as one.
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace quenmark::ui {

struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// Characters of the whole text.
int crlfLength(const QTextDocument& document);
int toCrlf(const QTextDocument& document, int documentPosition);
// Clamped to the text.
int toDocument(const QTextDocument& document, int crlfPosition);

// The whole text, every line ended by CR LF; and the cursor's selection, lines joined by
// CR LF.
QString crlfText(const QTextDocument& document);
QString crlfText(const QTextCursor& selection);

// The cursor's selection, start and length in CR LF characters.
int crlfSelectionLength(const QTextCursor& cursor);
// From the selection's start over length CR LF characters, clamped to the text; a length
// ending inside a break takes the whole break.
QTextCursor selectFromStart(const QTextCursor& cursor, int length);

// Forward only, from start over length characters (all the rest when length is negative);
// the match must end inside that window. -1 when not found.
int find(const QTextDocument& document, const QString& text, int start, int length,
         FindOptions options);

} // namespace quenmark::ui
