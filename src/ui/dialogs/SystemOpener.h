#pragma once
// Hands a file or web address to the desktop's default program for it.
#include <QString>
#include <QUrl>
#include <functional>

namespace quenmark::ui {

// Throws UserError, saying what could not be opened and why, when the desktop finds no
// program to open it or cannot start one. What that program does afterwards is its own affair.
// `opener` stands for the desktop's (QDesktopServices::openUrl) in tests.
using SystemOpener = std::function<bool(const QUrl&)>;
void openWithSystem(const QString& urlOrPath, const SystemOpener& opener = {});

} // namespace quenmark::ui
