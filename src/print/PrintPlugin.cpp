/*
 * Keeps no state of its own: the caller holds the printer from newPrinter through choosing and
 * printing until deletePrinter.
 */
#include "PrintPlugin.h"

#include "PrintBook.h"
#include "WholeBookPrinting.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace quenmark::print {

bool PrintPlugin::hasDefaultPrinter() const {
    return !QPrinterInfo::defaultPrinter().isNull();
}

QPrinter* PrintPlugin::newPrinter() const {
    return new QPrinter(QPrinter::HighResolution);
}

void PrintPlugin::deletePrinter(QPrinter* printer) const {
    delete printer;
}

bool PrintPlugin::choosePrinter(QPrinter& printer, QWidget* parent) const {
    return chooseWholeBookPrinter(printer, parent);
}

void PrintPlugin::printWholeBook(QPrinter& printer, const QTextDocument& document,
                                 const QFont& font, const QColor& textColor,
                                 const QString& title) const {
    // Must come before printDocument starts the job, since a page range or page set left in the
    // CUPS options would make the server drop pages.
    printAllPages(printer);
    printDocument(document, font, textColor, printer, title);
}

} // namespace quenmark::print
