#include "WholeBookPrinting.h"

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>

namespace quenmark::print {

namespace {

// NOTE: with CUPS, Qt's print dialog offers a page range and a page set even
// without PrintPageRange (the server would pick the pages). The book is always
// printed whole, so once the dialog has laid itself out its range box keeps only
// "Print all". Looked up inside that box: names such as "label_3" recur elsewhere
// in the dialog (the printer's "Type:" label).
class WholeBookPrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange"));
        if (!range)
            return;
        auto* all = range->findChild<QRadioButton*>(QStringLiteral("printAll"));
        for (auto* choice : range->findChildren<QWidget*>())
            if (choice != all)
                choice->hide();
        if (all)
            all->setChecked(true);
    }
};

// NOTE: Qt hands a page range or page set chosen in its dialog to CUPS as job
// options, under this print engine property (a list of name, value, ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

bool chooseWholeBookPrinter(QPrinter& printer, QWidget* parent) {
    printer.setPrintRange(QPrinter::AllPages);
    WholeBookPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

void printAllPages(QPrinter& printer) {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintEngine* engine = printer.printEngine();
    const QStringList options = engine->property(kCupsOptions).toStringList();
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] != QLatin1String("page-ranges") && options[i] != QLatin1String("page-set"))
            kept << options[i] << options[i + 1];
    }
    if (kept != options)
        engine->setProperty(kCupsOptions, kept);
}

} // namespace quenmark::print
