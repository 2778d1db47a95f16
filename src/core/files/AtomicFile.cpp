#include "AtomicFile.h"

#include "FileCalls.h"
#include "FilePlace.h"
#include "FolderTrust.h"
#include "ReadLimit.h"
#include "RestLimit.h"
#include "TemporaryName.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::files {
namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;
// No live rewrite keeps its temporary file anywhere near this long.
constexpr std::chrono::hours kStaleTemporaryAge{24};

enum class ReadStatus { Read, Missing, Failed };

struct Existing {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;    // up to the bound
    bool hasRest = false; // more follows the bytes
    FileDescriptor file;  // open for reading while the rewrite needs the rest
    struct stat info {};
};

Existing readExisting(const FilePlace& place) {
    Existing result;
    // Non-blocking so that a FIFO put in the file's place cannot hang start-up or shutdown.
    result.file =
        FileDescriptor(::openat(place.folder.get(), place.name.c_str(),
                                O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!result.file.valid()) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    if (::fstat(result.file.get(), &result.info) != 0 || !S_ISREG(result.info.st_mode)) {
        result.status = ReadStatus::Failed;
        return result;
    }
    // One byte past the bound tells whether more follows.
    const std::size_t wanted = kReadLimit + 1;
    result.bytes.resize(std::min<std::size_t>(
        wanted, static_cast<std::size_t>(std::max<off_t>(result.info.st_size, 0)) + 1));
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled == wanted)
                break;
            result.bytes.resize(std::min(wanted, filled * 2));
        }
        const ssize_t count =
            ::read(result.file.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Failed;
            return result;
        }
        filled += static_cast<std::size_t>(count);
    }
    result.bytes.resize(filled);
    result.hasRest = cutAtReadLimit(result.bytes);
    result.status = ReadStatus::Read;
    return result;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = fileCalls().write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

enum class Copy { Whole, Cut, Failed };

// Copies what follows the read bytes to the end of `to`, leaving holes as holes, so that a
// huge sparse file costs neither the time nor the disk of its size. Stops after kKeptRestLimit
// bytes of data, at the last line break within them where the last piece holds one.
Copy copyRest(const Existing& existing, int to) {
    const int from = existing.file.get();
    const auto start = static_cast<off_t>(existing.bytes.size());
    const off_t base = ::lseek(to, 0, SEEK_CUR);
    const off_t end = ::lseek(from, 0, SEEK_END);
    if (base < 0 || end < start)
        return Copy::Failed;
    std::string buffer(1 << 16, '\0');
    std::size_t room = kKeptRestLimit;
    for (off_t position = start; position < end;) {
        off_t data = ::lseek(from, position, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break; // only a hole is left
        if (data < 0)
            data = position; // no hole support: all of it is data
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0)
            hole = end;
        if (::lseek(to, base + (data - start), SEEK_SET) < 0)
            return Copy::Failed;
        for (off_t at = data; at < hole;) {
            const auto want = static_cast<std::size_t>(
                std::min<off_t>(hole - at, static_cast<off_t>(buffer.size())));
            const ssize_t count = fileCalls().pread(from, buffer.data(), want, at);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return Copy::Failed;
            std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
            const bool last = cutAtRestLimit(piece, room, at + count < end);
            if (!writeAll(to, piece))
                return Copy::Failed;
            if (last)
                return ::ftruncate(to, base + (at - start) + static_cast<off_t>(piece.size())) == 0
                           ? Copy::Cut
                           : Copy::Failed;
            room -= piece.size();
            at += count;
        }
        position = hole;
    }
    return ::ftruncate(to, base + (end - start)) == 0 ? Copy::Whole : Copy::Failed;
}

// False when the folder holds the new name but the system could not confirm it is on disk.
bool syncFolder(const FilePlace& place) {
    const FileDescriptor folder(
        ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // NOTE: a folder we may not read cannot be opened for its sync; nothing is known then.
    if (!folder.valid())
        return errno == EACCES;
    // NOTE: some file systems take no sync of a folder (EINVAL); they keep no such promise.
    return fileCalls().fsync(folder.get()) == 0 || errno == EINVAL;
}

// A file rewritten by root for its owner (run once with sudo) stays the owner's, else their
// next save would be refused. Only root may give a file away; anyone may pass it to a group
// of theirs; where neither is allowed, the new file stays the process's.
void keepOwner(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) [[maybe_unused]]
        const int group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// What a new file gets: 0666 less the umask, read where reading cannot change it.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 0644;
}

enum class Outcome { Replaced, FolderRefused, NotCreated, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    bool restCut = false;
    bool onDisk = true;
};

// Writes a temporary file beside the target and renames it over the target, so that readers
// see either the old content or the new, never a part.
Result replaceFile(const FilePlace& place, std::string_view content, const Existing& existing,
                   mode_t mode) {
    FileCalls& calls = fileCalls();
    std::string temp;
    FileDescriptor out;
    for (int attempt = 0; attempt < kNameAttempts && !out.valid(); ++attempt) {
        temp = "." + place.name + "." + calls.randomName() + ".tmp";
        // Private from the start; the final mode comes before any content.
        out = FileDescriptor(::openat(place.folder.get(), temp.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.valid() && errno != EEXIST)
            return {errno == EACCES || errno == EPERM ? Outcome::FolderRefused
                                                      : Outcome::NotCreated};
    }
    if (!out.valid())
        return {Outcome::NotCreated};

    if (existing.status == ReadStatus::Read)
        keepOwner(out.get(), existing.info);
    Result result;
    bool ok = ::fchmod(out.get(), mode) == 0 && writeAll(out.get(), content);
    if (ok && existing.hasRest) {
        const Copy copied = copyRest(existing, out.get());
        ok = copied != Copy::Failed;
        result.restCut = copied == Copy::Cut;
    }
    ok = ok && calls.fsync(out.get()) == 0;
    ok = out.close() && ok;
    ok = ok && calls.renameat(place.folder.get(), temp.c_str(), place.folder.get(),
                              place.name.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlinkat(place.folder.get(), temp.c_str(), 0);
        errno = error;
        return {};
    }
    result.outcome = Outcome::Replaced;
    result.onDisk = syncFolder(place);
    return result;
}

// For a file the user may write in a folder where they may not create one. Not atomic, so only
// where the replace cannot be had, and only once the room is reserved; the rest of an over-long
// file is not moved in place.
bool writeInPlace(const FilePlace& place, std::string_view content, const Existing& existing) {
    if (existing.hasRest)
        return false;
    // NOTE: read access too, which the file gave already: where the file system has no
    // fallocate, glibc reserves the room by reading each block and writing only empty ones.
    FileDescriptor out(::openat(place.folder.get(), place.name.c_str(),
                                O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (!out.valid() || ::fstat(out.get(), &info) != 0 || info.st_dev != existing.info.st_dev ||
        info.st_ino != existing.info.st_ino)
        return false;
    // NOTE: only the owner may drop these bits; for anyone else the kernel drops setuid and
    // setgid on the first write, and sticky means nothing on a file.
    if ((info.st_mode & 07000) != 0)
        ::fchmod(out.get(), info.st_mode & 0777);
    // Room first: a disk that fills half way would leave new lines followed by old ones.
    const bool ok = fileCalls().fallocate(out.get(), 0, static_cast<off_t>(content.size())) == 0 &&
                    writeAll(out.get(), content) &&
                    ::ftruncate(out.get(), static_cast<off_t>(content.size())) == 0 &&
                    fileCalls().fsync(out.get()) == 0;
    return out.close() && ok;
}

// Temporary files of rewrites that were killed before their rename would otherwise stay for
// good. Only the user's own go, and only old ones: the process that made a young one may be
// alive still, in another PID namespace or on another host sharing the folder.
void removeStaleTemporaries(const FilePlace& place) {
    const int listing = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* folder = ::fdopendir(listing);
    if (!folder) {
        ::close(listing);
        return;
    }
    const uid_t user = currentAccount().user;
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName<char>(entry->d_name, place.name))
            continue;
        struct stat info {};
        if (::fstatat(place.folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != user)
            continue;
        const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        if (now - changed >= kStaleTemporaryAge)
            ::unlinkat(place.folder.get(), entry->d_name, 0);
    }
    ::closedir(folder);
}

} // namespace

std::optional<std::string> readWholeFile(const fs::path& file) {
    const std::optional<FilePlace> place = locateFile(file, false);
    if (!place)
        return std::nullopt;
    Existing existing = readExisting(*place);
    if (existing.status != ReadStatus::Read)
        return std::nullopt;
    return std::move(existing.bytes);
}

void rewriteFile(const fs::path& file, const std::function<std::string(std::string)>& edit) {
    const std::optional<FilePlace> place = locateFile(file, true);
    if (!place)
        throw FileWriteError(file);
    Existing existing = readExisting(*place);
    // Refuse rather than replace a file whose content we could not keep, or one made read-only.
    if (existing.status == ReadStatus::Failed ||
        (existing.status == ReadStatus::Read &&
         ::faccessat(place->folder.get(), place->name.c_str(), W_OK, 0) != 0))
        throw FileWriteError(file);

    const std::string content = edit(existing.bytes);
    removeStaleTemporaries(*place);
    const mode_t mode =
        existing.status == ReadStatus::Read ? existing.info.st_mode & 0777 : newFileMode();
    const Result result = replaceFile(*place, content, existing, mode);
    switch (result.outcome) {
    case Outcome::Replaced:
        if (!result.onDisk)
            throw FileWriteError(file, WriteProblem::MayNotBeOnDisk);
        if (result.restCut)
            throw FileWriteError(file, WriteProblem::EndLeftOut);
        return;
    case Outcome::FolderRefused:
        if (existing.status == ReadStatus::Read && writeInPlace(*place, content, existing))
            return;
        break;
    case Outcome::NotCreated:
    case Outcome::Failed:
        break;
    }
    throw FileWriteError(file);
}

void replaceWholeFile(const fs::path& file, std::string_view content) {
    const std::optional<FilePlace> place = locateFile(file, false);
    if (!place)
        throw FileReplaceError(false, errno);
    // Only what the old file is matters, not what it holds.
    Existing existing;
    if (::fstatat(place->folder.get(), place->name.c_str(), &existing.info, AT_SYMLINK_NOFOLLOW) ==
        0) {
        if (!S_ISREG(existing.info.st_mode))
            throw FileReplaceError(false, EEXIST);
        existing.status = ReadStatus::Read;
    }
    const bool exists = existing.status == ReadStatus::Read;
    switch (replaceFile(*place, content, existing,
                        exists ? existing.info.st_mode & 0777 : newFileMode())
                .outcome) {
    case Outcome::Replaced:
        return;
    case Outcome::FolderRefused:
        if (exists && writeInPlace(*place, content, existing))
            return;
        throw FileReplaceError(false, errno);
    case Outcome::NotCreated:
        throw FileReplaceError(false, errno);
    case Outcome::Failed:
        break;
    }
    throw FileReplaceError(true, errno);
}

} // namespace quenmark::files
