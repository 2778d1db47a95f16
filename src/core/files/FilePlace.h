#pragma once
// Where a file really is: an open folder and a name in it, reached without trusting anything
// another user could change on the way. Work done through the folder stays in that folder
// even if names above it are moved meanwhile.
#include <filesystem>
#include <optional>
#include <string>

namespace quenmark::files {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Gives the descriptor up, open, to whoever keeps it from then on.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now (through fileCalls()), so that the caller sees a late write error.
    bool close();

private:
    int fd_ = -1;
};

struct FilePlace {
    FileDescriptor folder; // opened for paths only (O_PATH)
    std::string name;      // no link: missing, or anything else
};

// Opens the folder of `file`, creating it and its parents first when `createFolders`, then
// follows a link in the file's place only while the link and every folder on its way belong to
// the user or root and no one else can write them (see isGuarded); folders missing on a link's
// way are created only when `createFolders`. Nothing when a link is refused, loops, or leads
// to a folder that cannot be opened.
std::optional<FilePlace> locateFile(const std::filesystem::path& file, bool createFolders);

// Opens the regular file `file` (an absolute path) for reading, walking from "/" one name at a
// time: every folder on the way, every link and the folders its target passes must belong to
// the user or root with no one else able to change them, and so must the file. A sticky folder
// that others may write (as /tmp) counts only for an entry of the user's or root's. Nothing
// when any of it fails. What the descriptor reads is what was judged, whatever is renamed later.
std::optional<FileDescriptor> openGuardedFile(const std::filesystem::path& file);

} // namespace quenmark::files
