// Whole book, commentary, find, print, save, select and copy.
#include "book/BookText.h"
#include "ui/DisplayArea.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/UserDialogs.h"

namespace quenmark::ui {

void TForm1::All1Click() {
    // What is added below must still reach endUpdate(); an early return would leave the update
    // open.
    main_->beginUpdate();
    main_->clear();
    main_->appendLines(book::wholeBookLines());
    // The caret goes to the start before the scroll, so that the view follows it to the beginning
    // of the book.
    main_->setCaret(0);
    main_->scrollCaretIntoView();
    main_->endUpdate();
}

void TForm1::TheComment1Click() {
    main_->beginUpdate();
    main_->clear();
    main_->replaceLines(book::commentaryLines());
    main_->endUpdate();
}

void TForm1::Find1Click() { All1Click(); }
void TForm1::Find() {}
void TForm1::Print1Click() {}
void TForm1::Save1Click() {}

void TForm1::Selectall1Click() { main_->selectEverything(); }

void TForm1::Copy1Click() { main_->copySelection(); }

} // namespace quenmark::ui
