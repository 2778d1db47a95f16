#include "QtUserDialogs.h"

#include "DialogPlacement.h"
#include "ErrorReport.h"
#include "FontColorDialog.h"
#include "LinePrompt.h"
#include "PrintService.h"
#include "PrintServiceLoader.h"
#include "QtDialogSettingsOff.h"
#include "SettingsLocation.h"
#include "SystemOpener.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace quenmark::ui {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString title() {
    return applicationTitle(QCoreApplication::applicationFilePath());
}

class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // fixes the box's size first
        centreOnScreen(*this);
    }
};

void showOkBox(QMessageBox& box) {
    box.setWindowFlags(fixedDialogFlags() | (box.windowFlags() & Qt::WindowStaysOnTopHint));
    // Message texts are data (file names, error messages), never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

QtUserDialogs::QtUserDialogs(QWidget* window) : window_(window) {
    resetCustomColors();
}

void QtUserDialogs::resetCustomColors() {
    // White is what Qt's dialog shows for a custom colour never defined.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
}

std::optional<std::string> QtUserDialogs::askLine(std::string_view caption, std::string_view label,
                                                  std::string_view initialText) {
    const auto answer =
        LinePrompt::ask(window_, fromUtf8(caption), fromUtf8(label), fromUtf8(initialText));
    if (!answer)
        return std::nullopt;
    return answer->toStdString();
}

void QtUserDialogs::plainMessage(const QString& text) {
    CentredMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, window_);
    showOkBox(box);
}

void QtUserDialogs::systemMessage(const QString& text, const QString& caption, QWidget* owner) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    // A box without an owner would open behind a stay-on-top main window and block
    // it unseen; it stays on top too in that case.
    if (!owner && window_ && window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    showOkBox(box);
}

void QtUserDialogs::errorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, window_);
    showOkBox(box);
}

std::optional<QColor> QtUserDialogs::chooseColor(const QColor& initial) {
    const QtDialogSettingsOff guard;
    QColorDialog dialog(window_);
    // NOTE: a native dialog (GTK theme) could not be preset nor keep our custom colours.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<FontChoice> QtUserDialogs::chooseFont(const FontChoice& initial) {
    return askFontAndColor(window_, initial);
}

QString saveStartFolder(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        // An installed copy starts in its own data folder, which even root should leave alone.
        if (info.isDir() && info.isWritable() &&
            !settings::isSystemDirectory(info.absoluteFilePath().toStdString()))
            return info.absoluteFilePath();
    }
    return folders.isEmpty() ? QString() : folders.constLast();
}

std::optional<QString> QtUserDialogs::askSaveFile(const QString& previousName) {
    const QtDialogSettingsOff guard;
    QFileDialog dialog(window_, QStringLiteral("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Text file (*.txt)"));
    // NOTE: Qt appends the suffix only to a name without any dot.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (previousName.isEmpty())
        dialog.setDirectory(
            saveStartFolder({QDir::currentPath(),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QDir::homePath()}));
    else
        dialog.selectFile(previousName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

bool QtUserDialogs::choosePrinter(QPrinter& printer) {
    return printService().choosePrinter(printer, window_);
}

void QtUserDialogs::openExternally(const QString& urlOrPath) {
    openWithSystem(urlOrPath);
}

} // namespace quenmark::ui
