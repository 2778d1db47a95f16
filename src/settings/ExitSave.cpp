#include "settings/ExitSave.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace quenmark::settings {
namespace {

struct Snapshot {
    bool kept = false;
    std::filesystem::path file;
    Settings settings;
};

Snapshot& snapshot() {
    static Snapshot kept;
    return kept;
}

void saveAtExit() {
    Snapshot& kept = snapshot();
    if (!kept.kept)
        return;
    kept.kept = false;
    try {
        saveSettings(kept.file, kept.settings);
    } catch (const std::exception& error) {
        // No window is left to show it in.
        std::fprintf(stderr, "%s\n", error.what());
    }
}

} // namespace

void keepForExit(const std::filesystem::path& file, const Settings& settings) {
    Snapshot& kept = snapshot();
    // Registered after the snapshot exists, so the hook runs before the snapshot is destroyed.
    static const bool registered = std::atexit(saveAtExit) == 0;
    if (!registered)
        return;
    if (kept.file != file)
        kept.file = file;
    kept.settings = settings;
    kept.kept = true;
}

void forgetForExit() noexcept {
    snapshot().kept = false;
}

} // namespace quenmark::settings
