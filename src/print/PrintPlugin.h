#pragma once
// The print module's entry: Qt creates one instance when the program loads the module.
#include "PrintService.h"

#include <QObject>

namespace quenmark::print {

class PrintPlugin : public QObject, public ui::PrintService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUENMARK_PRINT_SERVICE_IID)
    Q_INTERFACES(quenmark::ui::PrintService)
public:
    bool hasDefaultPrinter() const override;
    QPrinter* newPrinter() const override;
    void deletePrinter(QPrinter* printer) const override;
    bool choosePrinter(QPrinter& printer, QWidget* parent) const override;
    void printWholeBook(QPrinter& printer, const QTextDocument& document, const QFont& font,
                        const QColor& textColor, const QString& title) const override;
};

} // namespace quenmark::print
