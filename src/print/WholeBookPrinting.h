#pragma once
// The book is always printed whole: the print dialog offers no choice of pages, and
// whatever the dialog handed on to the spooler is taken back before the job.
class QPrinter;
class QWidget;

namespace quenmark::print {

// Shows the print dialog for printer, owned by parent; false on cancel.
bool chooseWholeBookPrinter(QPrinter& printer, QWidget* parent);

// Sets printer to print every page, with no page range or page set for the spooler.
void printAllPages(QPrinter& printer);

} // namespace quenmark::print
