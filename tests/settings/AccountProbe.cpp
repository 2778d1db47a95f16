// Prints what the folder rule makes of the running user, from the system's user and group
// databases: "private <group>" or "private none", then the settings file's place for a copy
// whose folder is the first argument (may be empty).
#include "FolderTrust.h"
#include "SettingsLocation.h"

#include <iostream>

int main(int argc, char* argv[]) {
    using namespace quenmark::settings;
    using namespace quenmark::files;
    const Account account = currentAccount();
    std::cout << "private "
              << (account.privateGroup ? std::to_string(*account.privateGroup) : "none") << "\n"
              << settingsFilePath(argc > 1 ? argv[1] : "").string() << "\n";
    return 0;
}
