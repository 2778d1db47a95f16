#include "settings/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now so that the caller sees a late write error.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

enum class ReadStatus { Read, Missing, Failed };

struct FileContent {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    mode_t mode = 0;
};

FileContent readContent(const fs::path& file) {
    FileContent result;
    // Non-blocking so that a FIFO put in the file's place cannot hang start-up or shutdown.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    FileDescriptor guard(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = ReadStatus::Failed;
        return result;
    }
    result.mode = info.st_mode & 07777;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Failed;
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    result.status = ReadStatus::Read;
    return result;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a temporary file beside `target` and renames it over the target, so that readers see
// either the old content or the new, never a part. `mode`, when given, replaces the permissions
// the umask gives a new file.
bool replaceFile(const fs::path& target, std::string_view content, const mode_t* mode) {
    static std::atomic<unsigned> counter{0};
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = dir / (stem + "." + std::to_string(counter++) + ".tmp");
        // 0666 lets the umask decide a new file's permissions, as for any file the user makes.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    FileDescriptor guard(fd);
    bool ok = writeAll(fd, content) && (!mode || ::fchmod(fd, *mode) == 0) && ::fsync(fd) == 0;
    ok = guard.close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

// A loop of links is left for the rewrite to fail on.
fs::path resolveLink(const fs::path& file) {
    fs::path current = file;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(current, error))
            return current;
        const fs::path next = fs::read_symlink(current, error);
        if (error)
            return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return file;
}

bool processIsGone(pid_t pid) {
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Temporary files ".<name>.<pid>.<n>.tmp" of rewrites that were killed before their rename
// would otherwise stay for good. Only those of processes that no longer exist go: a live one
// may be in the middle of its rewrite.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
            continue;
        const std::string_view rest =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dot = rest.find('.');
        const std::string_view pidText = rest.substr(0, dot);
        const std::string_view counterText =
            dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        const auto allDigits = [](std::string_view text) {
            return !text.empty() && text.size() <= 10 &&
                   std::all_of(text.begin(), text.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!allDigits(pidText) || !allDigits(counterText))
            continue;
        const long long pid = std::stoll(std::string(pidText));
        std::error_code statError;
        if (pid <= INT_MAX && processIsGone(static_cast<pid_t>(pid)) &&
            it->is_regular_file(statError) && !it->is_symlink(statError))
            ::unlink(it->path().c_str());
    }
}

} // namespace

std::optional<std::string> readWholeFile(const fs::path& file) {
    FileContent content = readContent(file);
    if (content.status != ReadStatus::Read)
        return std::nullopt;
    return std::move(content.bytes);
}

void rewriteFile(const fs::path& file, const std::function<std::string(std::string)>& edit) {
    const fs::path target = resolveLink(file);
    FileContent existing = readContent(target);
    // Refuse rather than replace a file whose content we could not keep, or one made read-only.
    if (existing.status == ReadStatus::Failed ||
        (existing.status == ReadStatus::Read && ::access(target.c_str(), W_OK) != 0))
        throw FileWriteError(file);

    const std::string content = edit(std::move(existing.bytes));

    std::error_code error;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    removeStaleTemporaries(target);
    const mode_t* keptMode = existing.status == ReadStatus::Read ? &existing.mode : nullptr;
    if (error || target.empty() || !replaceFile(target, content, keptMode))
        throw FileWriteError(file);
}

} // namespace quenmark::settings
