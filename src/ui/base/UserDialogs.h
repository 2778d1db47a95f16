#pragma once
// Everything that asks the user or tells them something goes through here, so
// that tests can answer without a person.
#include "Ports.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace quenmark::ui {

struct FontChoice {
    QFont font;
    QColor color;
};

class UserDialogs : public reader::Prompter {
public:
    // Prompter::askLine: the one-line prompt (reader::kMaxTypedLength characters, text
    // preselected).

    // Plain message box: application title as caption, no icon, one OK.
    virtual void plainMessage(const QString& text) = 0;
    // System message box with its own caption; owner may be null.
    virtual void systemMessage(const QString& text, const QString& caption, QWidget* owner) = 0;
    // The error box: text already carries its full stop; caption is the application title.
    virtual void errorBox(const QString& text) = 0;

    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // The colour comes back equal to initial.color unless the user picked another.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
    // Full path of the file to save, or nothing on cancel. On OK the process's
    // current directory becomes that file's directory (relative names such as the
    // read-me file are looked up there next).
    std::optional<QString> chooseSaveFile(const QString& previousName) {
        std::optional<QString> chosen = askSaveFile(previousName);
        if (chosen)
            QDir::setCurrent(QFileInfo(*chosen).absolutePath());
        return chosen;
    }
    // Shows the print dialog for printer; false on cancel.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // Opens a file or web address with the desktop's default handler; throws when none can.
    virtual void openExternally(const QString& urlOrPath) = 0;

protected:
    // The save dialog itself: the file chosen, or nothing on cancel.
    virtual std::optional<QString> askSaveFile(const QString& previousName) = 0;
};

} // namespace quenmark::ui
