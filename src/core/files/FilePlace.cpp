#include "FilePlace.h"

#include "FileCalls.h"
#include "FolderTrust.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenmark::files {
namespace fs = std::filesystem;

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

bool FileDescriptor::close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && fileCalls().close(fd) == 0;
}

namespace {

constexpr int kMaxLinks = 40; // as the kernel's own limit

FileDescriptor openFolder(int at, const char* name) {
    return FileDescriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<std::string> readLink(int folder, const std::string& name) {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// Follows links by hand, each hop checked, where the kernel would follow them unchecked.
class LinkWalk {
public:
    // Links and the folders on their way are always judged; `fromRoot` judges the folders from
    // "/" as well, where a sticky folder of root's (as /tmp) holds what the user or root owns.
    LinkWalk(bool createFolders, bool fromRoot)
        : account_(currentAccount()), createFolders_(createFolders), fromRoot_(fromRoot) {}

    // From `name` in `folder` to the first name that is no link.
    std::optional<FilePlace> follow(FileDescriptor folder, std::string name) {
        for (;;) {
            struct stat info {};
            if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    return std::nullopt;
                return FilePlace{std::move(folder), std::move(name)};
            }
            if (!S_ISLNK(info.st_mode))
                return FilePlace{std::move(folder), std::move(name)};
            // A link's own mode bits mean nothing: who owns it and its folder decides.
            if (++hops_ > kMaxLinks ||
                !isGuarded(Ownership{info.st_uid, info.st_gid, 0}, account_) ||
                !admits(folder.get(), info.st_uid))
                return std::nullopt;
            const std::optional<std::string> target = readLink(folder.get(), name);
            if (!target || target->empty())
                return std::nullopt;
            if (target->front() == '/') {
                folder = openFolder(AT_FDCWD, "/");
                if (!guarded(folder.get()))
                    return std::nullopt;
            }
            std::vector<std::string> parts;
            for (std::size_t start = 0;;) {
                const std::size_t slash = target->find('/', start);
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

    bool guarded(int folder) const {
        const std::optional<Examined> item = examine(folder);
        return item && S_ISDIR(item->ownership.mode) && isGuarded(*item, account_);
    }

    // Whether what `folder` holds under a name stays there: the folder is guarded, or, on a walk
    // from "/", it is a sticky folder of the user or root, where others cannot move an entry of
    // the user's or root's.
    bool admits(int folder, std::uint32_t entryOwner) const {
        if (guarded(folder))
            return true;
        if (!fromRoot_)
            return false;
        struct stat info {};
        return isOwn(entryOwner) && ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
               (info.st_mode & S_ISVTX) != 0 && isOwn(info.st_uid);
    }

    bool isOwn(std::uint32_t owner) const { return owner == account_.user || owner == 0; }

    std::optional<FileDescriptor> enter(int folder, const std::string& name) {
        FileDescriptor next;
        if (name == "..") {
            next = openFolder(folder, "..");
            if (!guarded(next.get()))
                return std::nullopt;
            return next;
        }
        std::optional<FilePlace> place =
            follow(FileDescriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), name);
        if (!place)
            return std::nullopt;
        if (createFolders_)
            ::mkdirat(place->folder.get(), place->name.c_str(), 0777);
        next = openFolder(place->folder.get(), place->name.c_str());
        struct stat info {};
        if (!next.valid() || ::fstat(next.get(), &info) != 0 ||
            !admits(place->folder.get(), info.st_uid) || !admits(next.get(), info.st_uid))
            return std::nullopt;
        return next;
    }

    // Opens the regular file `name` in `folder`, which holds it as it holds folders.
    std::optional<FileDescriptor> openFile(const FilePlace& place) const {
        FileDescriptor file(::openat(place.folder.get(), place.name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        const std::optional<Examined> item = examine(file.get());
        if (!item || !S_ISREG(item->ownership.mode) || !isGuarded(*item, account_) ||
            !admits(place.folder.get(), item->ownership.owner))
            return std::nullopt;
        return file;
    }

private:
    Account account_;
    bool createFolders_;
    bool fromRoot_;
    int hops_ = 0;
};

} // namespace

std::optional<FilePlace> locateFile(const fs::path& file, bool createFolders) {
    std::string name = file.filename().string();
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
    return LinkWalk(createFolders, false).follow(std::move(folder), std::move(name));
}

std::optional<FileDescriptor> openGuardedFile(const fs::path& file) {
    if (!file.is_absolute() || !file.has_filename())
        return std::nullopt;
    LinkWalk walk(false, true);
    FileDescriptor folder = openFolder(AT_FDCWD, "/");
    if (!walk.guarded(folder.get()))
        return std::nullopt;
    for (const fs::path& part : file.relative_path().parent_path()) {
        if (part.empty() || part == ".")
            continue;
        std::optional<FileDescriptor> next = walk.enter(folder.get(), part.string());
        if (!next)
            return std::nullopt;
        folder = std::move(*next);
    }
    const std::optional<FilePlace> place = walk.follow(std::move(folder), file.filename());
    if (!place)
        return std::nullopt;
    return walk.openFile(*place);
}

} // namespace quenmark::files
