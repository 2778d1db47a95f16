#pragma once
// Finds and loads the print module the first time the user prints.
#include <QString>
#include <functional>

namespace quenmark::ui {

class PrintService;

// Where the module must be. An installed copy (its module is in the install's private module
// folder under the same prefix, or the program lies in a system folder) takes only that one;
// any other copy (the build tree, a portable copy) only the module beside the executable.
// Never the current folder nor a folder named by the environment: the program loads no code
// from wherever it was started. An empty folder (the system does not tell the executable's)
// takes only the module where the build installs it.
QString printModulePath(const QString& executableFolder);

// The module's service: a copy linked into the executable (the tests') if there is one, else
// the module at `path`, which is loaded only when it, every folder from "/" to it and every
// link on its way belong to the user or root and no one else can change them (see
// openGuardedFile); what is loaded is the file that was judged. Throws UserError naming the path
// and the reason when the module cannot be loaded. The module stays loaded for the rest of the
// session.
PrintService& loadPrintService(const QString& path);

// Runs `hook` after the module is judged and before it is loaded (empty: nothing), for tests
// that change what its name leads to in between.
void setBeforeLoadForTests(std::function<void()> hook);

// loadPrintService(printModulePath(executableDirectory())), loaded once.
PrintService& printService();

} // namespace quenmark::ui
