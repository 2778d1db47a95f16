#pragma once
// Dialogs that answer at once without showing anything, for benchmarks of the real window:
// messages vanish, choices are cancelled, Save goes to saveTo when it is set.
#include "ui/UserDialogs.h"

#include <QColor>
#include <QtGlobal>

namespace quenmark::bench {

class SilentDialogs : public ui::UserDialogs {
public:
    QString saveTo;
    std::optional<std::string> askLine(std::string_view, std::string_view,
                                       std::string_view) override {
        return std::nullopt;
    }
    void plainMessage(const QString&) override {}
    void systemMessage(const QString&, const QString&, QWidget*) override {}
    void errorBox(const QString& text) override { qFatal("error box: %s", qPrintable(text)); }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<ui::FontChoice> chooseFont(const ui::FontChoice&) override {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString&) override {
        return saveTo.isEmpty() ? std::nullopt : std::optional<QString>(saveTo);
    }
    bool choosePrinter(QPrinter&) override { return false; }
    void openExternally(const QString&) override {}
};

} // namespace quenmark::bench
