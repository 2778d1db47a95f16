#pragma once
// The dialogs of the running program, all modal and owned by the main window so
// that a stay-on-top window cannot hide them.
#include "UserDialogs.h"

#include <QStringList>

class QWidget;

namespace quenmark::ui {

class QtUserDialogs : public UserDialogs {
public:
    // window: the main window, parent of every dialog shown here.
    explicit QtUserDialogs(QWidget* window);

    std::optional<std::string> askLine(std::string_view caption, std::string_view label,
                                       std::string_view initialText) override;
    void plainMessage(const QString& text) override;
    void systemMessage(const QString& text, const QString& caption, QWidget* owner) override;
    void errorBox(const QString& text) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    bool choosePrinter(QPrinter& printer) override;
    void openExternally(const QString& urlOrPath) override;

    // Empties the colour dialog's 16 custom colours, which Qt would otherwise
    // bring back from an earlier run. The constructor calls it.
    static void resetCustomColors();

protected:
    std::optional<QString> askSaveFile(const QString& previousName) override;

private:
    QWidget* window_;
};

// The folder a save dialog opens in when nothing was saved before: the first of
// folders where a file can be created, else the last of them.
QString saveStartFolder(const QStringList& folders);

} // namespace quenmark::ui
