#pragma once
// Whole-file reading and replacing for a small file that other programs and a killed process
// must never see half written.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace quenmark::settings {

// The bytes of a regular file, or nothing when it is missing or cannot be read. Never blocks
// on a FIFO or a device put in the file's place.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::filesystem::path& file);
    const std::filesystem::path& file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

// Replaces the file with what `edit` makes of its bytes (empty when it does not exist yet),
// keeping its permissions. The new content goes to a temporary file beside it that is renamed
// over it in one step, so a failed rewrite leaves the old file as it was. Through a link, the
// link stays and the file it points to is rewritten, or created when the link dangles. Creates
// the file's folder if needed. Throws FileWriteError ("Unable to write to <full path>") when the
// system refuses, and also when an existing file cannot be read or is read-only, rather than
// lose what it holds. Takes the chance to remove temporary files that killed rewrites of
// processes no longer running left beside the file.
void rewriteFile(const std::filesystem::path& file,
                 const std::function<std::string(std::string)>& edit);

} // namespace quenmark::settings
