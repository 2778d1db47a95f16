/*
 * Turns a path into an open folder and a name that is not a link. locateFile opens the parent
 * folder and hands it to LinkWalk, which reads each link itself and steps through its target one
 * folder at a time, asking isGuarded at every step. A folder on the way may itself be a link, so
 * follow and enter call each other, sharing one hop count. Each step works from an open descriptor
 * instead of a path, so a folder already checked stays the one in use.
 */
#include "settings/FilePlace.h"

#include "settings/FileCalls.h"
#include "settings/FolderTrust.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenmark::settings {
namespace fs = std::filesystem;

// The descriptor held so far is closed first, so moving an object onto itself must be skipped or
// it would close what it keeps.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Gives up the number before closing, so the destructor cannot close it a second time, even after
// a failure. False when nothing was open.
bool FileDescriptor::close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && fileCalls().close(fd) == 0;
}

namespace {

constexpr int kMaxLinks = 40; // as the kernel's own limit

// O_NOFOLLOW makes this fail if a link takes the folder's place after the name was examined.
FileDescriptor openFolder(int at, const char* name) {
    return FileDescriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<std::string> readLink(int folder, const std::string& name) {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        // readlinkat cuts a long target without an error, so a completely filled buffer may hold
        // only part of it and is tried again at twice the size.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// Follows links by hand, each hop checked, where the kernel would follow them unchecked.
class LinkWalk {
public:
    explicit LinkWalk(bool createFolders)
        : account_(currentAccount()), createFolders_(createFolders) {}

    // From `name` in `folder` to the first name that is no link.
    std::optional<FilePlace> follow(FileDescriptor folder, std::string name) {
        for (;;) {
            struct stat info {};
            if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                // A missing name is a valid end, the place where a file can be created. Other
                // errors leave the place unknown and refuse it.
                if (errno != ENOENT)
                    return std::nullopt;
                return FilePlace{std::move(folder), std::move(name)};
            }
            if (!S_ISLNK(info.st_mode))
                return FilePlace{std::move(folder), std::move(name)};
            // A link's own mode bits mean nothing: who owns it and its folder decides.
            if (++hops_ > kMaxLinks ||
                !isGuarded(Ownership{info.st_uid, info.st_gid, 0}, account_) ||
                !guarded(folder.get()))
                return std::nullopt;
            // Read only after the link's owner and its folder have passed, since no one else can
            // then swap the link in between.
            const std::optional<std::string> target = readLink(folder.get(), name);
            if (!target || target->empty())
                return std::nullopt;
            // An absolute target starts again from the root; a relative one goes on from the
            // link's own folder, which was checked just above.
            if (target->front() == '/') {
                folder = openFolder(AT_FDCWD, "/");
                if (!guarded(folder.get()))
                    return std::nullopt;
            }
            std::vector<std::string> parts;
            for (std::size_t start = 0;;) {
                const std::size_t slash = target->find('/', start);
                // "../a//f" splits into "..", "a", "" and "f": the last becomes the new name, the
                // others are walked as folders, and the empty one is skipped.
                parts.push_back(target->substr(start, slash - start));
                if (slash == std::string::npos)
                    break;
                start = slash + 1;
            }
            name = parts.back();
            parts.pop_back();
            for (const std::string& part : parts) {
                if (part.empty() || part == ".")
                    continue;
                std::optional<FileDescriptor> next = enter(folder.get(), part);
                if (!next)
                    return std::nullopt;
                folder = std::move(*next);
            }
            // A link to a folder is no place for a file.
            if (name.empty() || name == "." || name == ".." || !guarded(folder.get()))
                return std::nullopt;
        }
    }

private:
    bool guarded(int folder) const {
        struct stat info {};
        return folder >= 0 && ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
               isGuarded(Ownership{info.st_uid, info.st_gid, info.st_mode}, account_);
    }

    // One step down or up a link's target. The duplicate descriptor lets follow take ownership
    // while the caller's folder stays open. A folder that is itself a link is resolved first, so
    // openFolder gets a name that was no link.
    std::optional<FileDescriptor> enter(int folder, const std::string& name) {
        FileDescriptor next;
        if (name == "..") {
            next = openFolder(folder, "..");
        } else {
            std::optional<FilePlace> place =
                follow(FileDescriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), name);
            if (!place)
                return std::nullopt;
            // The result is not needed: a folder that already exists makes this fail harmlessly,
            // and opening it next shows whether there is one.
            if (createFolders_)
                ::mkdirat(place->folder.get(), place->name.c_str(), 0777);
            next = openFolder(place->folder.get(), place->name.c_str());
        }
        if (!guarded(next.get()))
            return std::nullopt;
        return next;
    }

    Account account_;
    bool createFolders_;
    // Lives in the walk, not in follow, so nested links count too: 40 are followed in all and the
    // next is refused, which ends loops and bounds the recursion.
    int hops_ = 0;
};

} // namespace

std::optional<FilePlace> locateFile(const fs::path& file, bool createFolders) {
    std::string name = file.filename().string();
    // A path ending in a slash has an empty file name and is refused here, before any folder is
    // created.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (createFolders) {
        std::error_code ignored; // opening the folder tells
        fs::create_directories(parent, ignored);
    }
    FileDescriptor folder(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return std::nullopt;
    return LinkWalk(createFolders).follow(std::move(folder), std::move(name));
}

} // namespace quenmark::settings
