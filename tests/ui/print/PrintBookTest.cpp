#include "PrintBook.h"

#include "BookText.h"
#include "LayoutLimit.h"
#include "testing/BookQtText.h"
#include "testing/RunTool.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The whole book as the display holds it: one block per line, then an empty one.
void fillWithWholeBook(QTextDocument& document) {
    QString text;
    for (std::string_view line : quenmark::book::wholeBookLines()) {
        text += quenmark::testing::decodedLine(line);
        text += QChar::ParagraphSeparator;
    }
    QTextCursor(&document).insertText(text);
}

} // namespace

TEST(PrintBook, PrintsTheWholeBookOverSeveralPages) {
    QTextDocument document;
    fillWithWholeBook(document);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    quenmark::print::printDocument(document, QApplication::font(),
                                   QApplication::palette().color(QPalette::Text), printer,
                                   QStringLiteral("Doc title."));
    EXPECT_EQ(printer.docName(), QStringLiteral("Doc title."));

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                       bytes.count("/Type /Page/") + bytes.count("/Type /Page ");
    EXPECT_GT(pages, 1);
    const auto info = runTool(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info) << "pdfinfo is missing or failed on the printed file";
    EXPECT_TRUE(info->contains("Title:           Doc title.\n")) << info->toStdString();
    EXPECT_TRUE(info->contains("Pages:           " + QByteArray::number(pages) + '\n'))
        << info->toStdString();

    // Every word of the book is on the paper, in its order; line and page breaks aside.
    const auto printed =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(printed) << "pdftotext is missing or failed on the printed file";
    // NOTE: the PDF draws "fi" and its kind as ligatures, which pdftotext gives as one character.
    const auto words = [](const QString& text) {
        return text.normalized(QString::NormalizationForm_KC).simplified();
    };
    EXPECT_EQ(words(QString::fromUtf8(*printed)), words(document.toPlainText()));
}

// At the largest size the display draws, a printer's fine resolution would carry the layout
// past its reach (a hang or a muddle); the print finishes, and the printer keeps its resolution.
TEST(PrintBook, TheLargestDrawnSizePrintsAndThePrinterKeepsItsResolution) {
    QTextDocument document;
    fillWithWholeBook(document);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const int resolution = printer.resolution();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(quenmark::ui::largestPixelSize(font, document.characterCount()));
    quenmark::print::printDocument(document, font, Qt::black, printer, QStringLiteral("Large."));
    EXPECT_EQ(printer.resolution(), resolution);
    if (const auto info = runTool(QStringLiteral("pdfinfo"), {pdf})) {
        EXPECT_TRUE(info->contains("Title:           Large.\n")) << info->toStdString();
        // Three or four lines of a letter or three a page.
        const auto at = info->indexOf("Pages:");
        ASSERT_GE(at, 0);
        const qsizetype end = info->indexOf('\n', at);
        EXPECT_GT(info->mid(at + 6, end - at - 6).trimmed().toInt(), 500) << info->toStdString();
    }
}
