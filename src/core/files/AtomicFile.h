#pragma once
// Reading and replacing a small file that other programs and a killed process must never see
// half written, in a folder that may not be the user's alone.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quenmark::files {

// How much of a file is read: far above any settings file, and a bound on the memory a file
// put in its place can take. A longer file is read up to its last line break within the bound,
// as if it ended there.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 20;

// The bytes of a regular file (up to kReadLimit), or nothing when it is missing or cannot be
// read. Never blocks on a FIFO or a device put in the file's place; follows a link in the
// file's place only as rewriteFile does.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Past the read bound, a rewrite keeps this much of a file's data (holes cost nothing): a small
// rest is kept whole, and a save's time and extra disk stay bounded whatever the file's size.
// Beyond it the file is cut at the last line break within the limit, and the save says so.
inline constexpr std::size_t kKeptRestLimit = std::size_t{16} << 20;

enum class WriteProblem {
    Refused,        // "Unable to write to <full path>": the old file is as it was
    MayNotBeOnDisk, // the new file is in place, but the system did not confirm it is on disk
    EndLeftOut,     // the new file is in place without what lay past kKeptRestLimit
};

class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::filesystem::path& file,
                            WriteProblem problem = WriteProblem::Refused);
    const std::filesystem::path& file() const noexcept { return file_; }
    WriteProblem problem() const noexcept { return problem_; }

private:
    std::filesystem::path file_;
    WriteProblem problem_;
};

// Replaces the file with what `edit` makes of its bytes (empty when it does not exist yet; as
// readWholeFile gives them, and whatever lies beyond kReadLimit follows the edited bytes
// unchanged, up to kKeptRestLimit). The new content goes to a temporary file beside it, private
// from its creation, that is renamed over it in one step, so a failed rewrite leaves the old
// file as it was; where the folder refuses a new file, the existing file is written in place
// instead, only once the room for the new content is reserved, so that a full disk leaves it
// whole too. The file keeps its permissions without setuid, setgid and sticky bits, and its
// owner and group where the process may give them; a new one gets the umask's mode.
// A link in the file's place is followed, and the file it points to rewritten (or created when
// it dangles), only while the link and every folder on its way belong to the user or root and
// no one else can write them. Creates the file's folder if needed. Throws FileWriteError
// ("Unable to write to <full path>") when the system refuses or a link is not followed, and
// also when an existing file cannot be read or is read-only, rather than lose what it holds;
// after the new file is in place, FileWriteError with another problem when the folder's sync
// failed or the end past kKeptRestLimit was left out.
// Takes the chance to remove the user's own temporary files that killed rewrites left beside
// the file a day or more ago.
void rewriteFile(const std::filesystem::path& file,
                 const std::function<std::string(std::string)>& edit);

// Why replaceWholeFile failed: nothing could be made in the file's place (`created` false: its
// folder is missing or refuses, or a link there is not followed), or writing failed with the
// system's error number `error`.
class FileReplaceError : public std::runtime_error {
public:
    FileReplaceError(bool created, int error)
        : std::runtime_error(created ? "write failed" : "not created"), created_(created),
          error_(error) {}
    bool created() const noexcept { return created_; }
    int error() const noexcept { return error_; }

private:
    bool created_;
    int error_;
};

// Replaces the file, or creates it, with `content`, as rewriteFile does (whatever it held
// before is neither read nor kept, and its folder is not created): a link in its place is
// followed only under the same rule, and the temporary file is made in the folder where the
// file then is. Throws FileReplaceError; the old file stays as it was unless it had to be
// written in place.
void replaceWholeFile(const std::filesystem::path& file, std::string_view content);

} // namespace quenmark::files
