#pragma once
// What the program asks of the print module. Qt's print support lives only in that
// module, loaded the first time the user prints, so QPrinter stays an incomplete type
// here and the program never calls into it directly.
#include <QtPlugin>

class QColor;
class QFont;
class QPrinter;
class QString;
class QTextDocument;
class QWidget;

namespace quenmark::ui {

class PrintService {
public:
    // False when the system has no default printer (or no spooler to ask).
    virtual bool hasDefaultPrinter() const = 0;
    // A high-resolution printer on the default printer; only deletePrinter may delete it.
    virtual QPrinter* newPrinter() const = 0;
    virtual void deletePrinter(QPrinter* printer) const = 0;
    // The print dialog for printer, with no choice of pages; false on cancel.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) const = 0;
    // The whole document as one job, whatever pages were chosen, in the given font and
    // text colour. Throws std::runtime_error when it cannot print.
    virtual void printWholeBook(QPrinter& printer, const QTextDocument& document, const QFont& font,
                                const QColor& textColor, const QString& title) const = 0;

protected:
    ~PrintService() = default;
};

} // namespace quenmark::ui

Q_DECLARE_INTERFACE(quenmark::ui::PrintService, QUENMARK_PRINT_SERVICE_IID)
