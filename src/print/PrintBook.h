#pragma once
// Printing the shown text on paper.
#include <QColor>
#include <QFont>
#include <QString>

class QPrinter;
class QTextDocument;

namespace quenmark::print {

// One job over the printer's whole printable area (its margins are set to the smallest
// the printer allows), in the given font and text colour. Throws std::runtime_error
// when it cannot print.
void printDocument(const QTextDocument& document, const QFont& font, const QColor& textColor,
                   QPrinter& printer, const QString& title);

} // namespace quenmark::print
