/*
 * Builds the error's message from the absolute path, falling back to the path as given when it is
 * empty or cannot be resolved.
 */
#include "settings/AtomicFile.h"

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

std::string fullPath(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = file.empty() ? file : fs::absolute(file, error);
    return (error ? file : absolute).string();
}

} // namespace

FileWriteError::FileWriteError(const fs::path& file)
    : std::runtime_error("Unable to write to " + fullPath(file)), file_(file) {}

} // namespace quenmark::settings
