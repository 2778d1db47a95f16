// Whole book, commentary, find, print, save, select and copy.
#include "BookText.h"
#include "DisplayArea.h"
#include "ErrorReport.h"
#include "FindDialog.h"
#include "PrintService.h"
#include "PrintServiceLoader.h"
#include "Unit1.h"
#include "UserDialogs.h"

#include <QFileInfo>
#ifdef Q_OS_UNIX
#include "AtomicFile.h"

#include <cstring>
#include <string_view>
#else
#include <QSaveFile>
#endif

namespace quenmark::ui {

void TForm1::PrinterDeleter::operator()(QPrinter* printer) const {
    printService().deletePrinter(printer);
}

void TForm1::All1Click() {
    main_->showLines(book::wholeBookLines(), {reader::CaretAt::Start});
}

void TForm1::TheComment1Click() {
    main_->showLines(book::commentaryLines(), {reader::CaretAt::End});
}

void TForm1::Find1Click() {
    All1Click();
    if (!findDialog_) {
        findDialog_ = new FindDialog(this);
        connect(findDialog_, &FindDialog::findNext, this,
                [this] { reportingErrors([this] { Find(); }); });
    }
    findDialog_->showOrRaise();
}

void TForm1::Find() {
    // Only the find dialog's Find Next leads here; without a dialog there are no
    // search choices to read.
    if (!findDialog_) {
        dialogs_->systemMessage(QStringLiteral("Dynamic Cast Failed!"), QStringLiteral("Quenmark"),
                                nullptr);
        return;
    }
    // The direction choice is ignored: the search always runs towards the end.
    const FindOptions options{findDialog_->matchCase(), findDialog_->wholeWord()};
    const QString text = findDialog_->findText();
    // Past the start of the last match, so a repeated search finds the next one.
    if (main_->selectionLength() != 0)
        main_->setCaret(main_->caret() + 1);
    const int found = main_->find(text, main_->caret(), main_->textLength(), options);
    if (found < 0) {
        dialogs_->systemMessage(QStringLiteral("End of document reached."),
                                QStringLiteral("Quenmark"), nullptr);
        main_->setCaret(0);
        return;
    }
    main_->setCaret(found);
    main_->setSelectionLength(static_cast<int>(text.size()));
    main_->scrollCaretIntoView();
    // The selection is drawn only while the display has the keyboard focus, so the
    // main window becomes the active one again.
    main_->setFocus(Qt::OtherFocusReason);
    activateWindow();
}

void TForm1::Print1Click() {
    const PrintService& printing = printService();
    if (!printing.hasDefaultPrinter())
        throw UserError(QStringLiteral("There is no default printer currently selected"));
    // The printer chosen last time stays the current one.
    if (!printer_)
        printer_.reset(printing.newPrinter());
    if (!dialogs_->choosePrinter(*printer_))
        return;
    All1Click();
    // The font as drawn: the paper gets what the screen shows.
    printing.printWholeBook(*printer_, *main_->document(), main_->font(),
                            main_->resolvedTextColor(), QStringLiteral("Tessarine - Orvane."));
}

void TForm1::Save1Click() {
    const std::optional<QString> chosen = dialogs_->chooseSaveFile(lastSaveName_);
    if (!chosen)
        return;
    lastSaveName_ = *chosen;
    All1Click();

    // Written beside the target and renamed over it, so a failed save leaves an
    // existing file as it was; where the folder takes no new file, an existing file the
    // user may write is written in place instead.
    const QByteArray rtf = main_->toRtf();
#ifdef Q_OS_UNIX
    // A link in the name's place is followed only where no other user could have put it.
    try {
        files::replaceWholeFile(QFile::encodeName(*chosen).toStdString(),
                                std::string_view(rtf.constData(), rtf.size()));
    } catch (const files::FileReplaceError& error) {
        if (!error.created())
            throw UserError(QStringLiteral("Cannot create file ") + *chosen);
        throw UserError(QStringLiteral("Cannot write file %1: %2")
                            .arg(*chosen, QString::fromLocal8Bit(std::strerror(error.error()))));
    }
#else
    QSaveFile file(*chosen);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("Cannot create file ") + *chosen);
    if (file.write(rtf) != rtf.size() || !file.commit())
        throw UserError(
            QStringLiteral("Cannot write file %1: %2").arg(*chosen, file.errorString()));
#endif

    const QFileInfo saved(*chosen);
    dialogs_->plainMessage(QStringLiteral("File saved as ") + saved.absoluteFilePath());
}

void TForm1::Selectall1Click() {
    main_->selectEverything();
}

void TForm1::Copy1Click() {
    main_->copySelection();
}

} // namespace quenmark::ui
