/*
 * Words the text of a write exception as it is constructed. The exception keeps the path as the
 * caller gave it, while the text names the absolute path.
 */
#include "AtomicFile.h"

namespace quenmark::files {
namespace fs = std::filesystem;

namespace {

std::string fullPath(const fs::path& file) {
    std::error_code error;
    // An empty path stays empty; one that cannot be made absolute is shown as given.
    const fs::path absolute = file.empty() ? file : fs::absolute(file, error);
    return (error ? file : absolute).string();
}

std::string message(const fs::path& file, WriteProblem problem) {
    const std::string path = fullPath(file);
    switch (problem) {
    case WriteProblem::MayNotBeOnDisk:
        return path + " is in place, but the system could not confirm that it is on disk";
    case WriteProblem::EndLeftOut:
        // Shifting by 20 divides the byte limit by 1,048,576.
        return "Saved " + path + ", but left out its end: more than " +
               std::to_string(kKeptRestLimit >> 20) + " MiB of other lines followed the settings";
    case WriteProblem::Refused:
        break;
    }
    return "Unable to write to " + path;
}

} // namespace

FileWriteError::FileWriteError(const fs::path& file, WriteProblem problem)
    : std::runtime_error(message(file, problem)), file_(file), problem_(problem) {}

} // namespace quenmark::files
