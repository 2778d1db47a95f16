#include "PrintBook.h"

#include "LayoutLimit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace quenmark::print {

void printDocument(const QTextDocument& document, const QFont& font, const QColor& textColor,
                   QPrinter& printer, const QString& title) {
    printer.setDocName(title);
    printer.setFullPage(false);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());

    QFont printed = font;
    // A pixel size would mean printer pixels, far smaller than on screen.
    if (printed.pointSizeF() <= 0)
        printed.setPointSizeF(QFontInfo(font).pointSizeF());
    // The layout counts in printer pixels; at large sizes a fine resolution would carry the
    // text past the layout's reach. The glyphs stay outlines, only their places are coarser.
    const int resolution = printer.resolution();
    const int largest = ui::largestPixelSize(printed, document.characterCount());
    const int fitting = static_cast<int>(std::floor(largest * 72.0 / printed.pointSizeF()));
    if (fitting < resolution)
        printer.setResolution(std::max(1, fitting));
    const struct ResolutionBack {
        QPrinter& printer;
        int resolution;
        ~ResolutionBack() { printer.setResolution(resolution); }
    } back{printer, resolution};

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Printing failed");

    const std::unique_ptr<QTextDocument> pages(document.clone());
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
