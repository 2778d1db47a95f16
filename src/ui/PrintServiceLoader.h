#pragma once
// Finds and loads the print module the first time the user prints.
#include <QString>
#include <QStringList>

namespace quenmark::ui {

class PrintService;

// Where the module may be, in order: beside the executable (the build tree, a portable
// copy), then the program's private module folder of an install. Never the current
// folder nor a folder named by the environment: the program loads no code from wherever
// it was started.
QStringList printModulePaths(const QString& executableFolder);

// The module's service: a copy linked into the executable (the tests') if there is one,
// else the module at the first of paths that exists, or at the last path when none does.
// Throws UserError with Qt's reason when the module cannot be loaded. The module stays
// loaded for the rest of the session.
PrintService& loadPrintService(const QStringList& paths);

// loadPrintService(printModulePaths(the executable's folder)), loaded once.
PrintService& printService();

} // namespace quenmark::ui
