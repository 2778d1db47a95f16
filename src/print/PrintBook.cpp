#include "print/PrintBook.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>
#include <stdexcept>

namespace quenmark::print {

void printDocument(const QTextDocument& document, const QFont& font, const QColor& textColor,
                   QPrinter& printer, const QString& title) {
    printer.setDocName(title);
    printer.setFullPage(false);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Printing failed");

    const std::unique_ptr<QTextDocument> pages(document.clone());
    QFont printed = font;
    // A pixel size would mean printer pixels, far smaller than on screen.
    if (printed.pointSizeF() <= 0)
        printed.setPointSizeF(QFontInfo(font).pointSizeF());
    pages->setDefaultFont(printed);
    pages->documentLayout()->setPaintDevice(&printer);
    pages->setDocumentMargin(0);
    const QRectF page(0, 0, printer.width(), printer.height());
    pages->setPageSize(page.size());

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColor);
    // The text keeps the display's colour on the paper; the screen's background is not
    // printed, so a light-on-dark look does not cover every page in ink.
    const int count = pages->pageCount();
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !printer.newPage())
            throw std::runtime_error("Printing failed");
        painter.save();
        painter.translate(0, -index * page.height());
        context.clip = page.translated(0, index * page.height());
        painter.setClipRect(context.clip);
        pages->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
}

} // namespace quenmark::print
