#include "ExitSave.h"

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

bool keepForExit(const std::filesystem::path& file, const Settings& settings) {
    Snapshot& kept = snapshot();
    // Registered after the snapshot exists, so the hook runs before the snapshot is destroyed.
    static const bool registered = std::atexit(saveAtExit) == 0;
    const bool changed = !kept.kept || kept.file != file || !(kept.settings == settings);
    if (!registered || !changed)
        return changed;
    if (kept.file != file)
        kept.file = file;
    kept.settings = settings;
    kept.kept = true;
    return true;
}

void forgetForExit() noexcept {
    snapshot().kept = false;
}

} // namespace quenmark::settings
