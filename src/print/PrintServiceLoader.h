#pragma once
// Finds and loads the print module the first time the user prints.
#include <QString>

namespace quenmark::ui {

class PrintService;

// Where the module must be. An installed copy (its module is in the install's private module
// folder under the same prefix, or the program lies in a system folder) takes only that one;
// any other copy (the build tree, a portable copy) only the module beside the executable.
// Never the current folder nor a folder named by the environment: the program loads no code
// from wherever it was started.
QString printModulePath(const QString& executableFolder);

// The module's service: a copy linked into the executable (the tests') if there is one, else
// the module at `path`, which is loaded only when it and its folder belong to the user or root
// and no one else can write them (a link is judged by what it points to, and its own folder
// too). Throws UserError naming the path and the reason when the module cannot be loaded. The
// module stays loaded for the rest of the session.
PrintService& loadPrintService(const QString& path);

// loadPrintService(printModulePath(the executable's folder)), loaded once.
PrintService& printService();

} // namespace quenmark::ui
