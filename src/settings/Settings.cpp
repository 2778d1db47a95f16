#include "settings/Settings.h"

#include "settings/IntegerText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFaceNameLength = 31;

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

FileContent readWholeFile(const fs::path& file) {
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

// Saving through a link keeps the link and changes the file it points to, creating that file
// when the link dangles. A loop of links is left for the save to fail on.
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

// Temporary files ".<name>.<pid>.<n>.tmp" of saves that were killed before their rename would
// otherwise stay for good. Only those of processes that no longer exist go: a live one may be
// in the middle of its save.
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

std::string fullPath(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = file.empty() ? file : fs::absolute(file, error);
    return (error ? file : absolute).string();
}

class SectionReader {
public:
    explicit SectionReader(const IniFile& document) : document_(document) {}

    std::int32_t integer(std::string_view key, std::int32_t fallback) const {
        const auto value = document_.readString(kSettingsSection, key);
        return value ? convertInteger(*value, fallback) : fallback;
    }
    bool boolean(std::string_view key, bool fallback) const {
        return integer(key, fallback ? 1 : 0) != 0;
    }
    ColorValue color(std::string_view key, ColorValue fallback) const {
        return static_cast<ColorValue>(integer(key, static_cast<std::int32_t>(fallback)));
    }
    std::string string(std::string_view key, std::string_view fallback) const {
        auto value = document_.readString(kSettingsSection, key);
        return value ? std::move(*value) : std::string(fallback);
    }

private:
    const IniFile& document_;
};

// -round(a * b / c) with halves away from zero, kept within int; c > 0.
int negatedScale(long long a, long long b, long long c) {
    const long long product = a * b; // both within int, so no overflow
    const long long magnitude = product < 0 ? -product : product;
    long long rounded = magnitude / c;
    if (2 * (magnitude % c) >= c)
        ++rounded;
    const long long negated = product < 0 ? rounded : -rounded;
    return static_cast<int>(std::clamp<long long>(negated, INT_MIN, INT_MAX));
}

int effectiveDpi(int dpi) {
    return dpi > 0 ? dpi : 96;
}

} // namespace

SettingsWriteError::SettingsWriteError(const fs::path& file)
    : std::runtime_error("Unable to write to " + fullPath(file)), file_(file) {}

Settings readSettings(const IniFile& document) {
    const Settings defaults;
    const SectionReader read(document);
    Settings result;
    result.color = read.color("Color", defaults.color);
    result.fontColor = read.color("Font Color", defaults.fontColor);
    result.fontName = read.string("Font Name", defaults.fontName);
    result.fontSize = read.integer("Font Size", defaults.fontSize);
    result.bold = read.boolean("Bold", defaults.bold);
    result.toolBar = read.boolean("Tool Bar", defaults.toolBar);
    result.statusBar = read.boolean("Status Bar", defaults.statusBar);
    result.italic = read.boolean("Italic", defaults.italic);
    result.window.height = read.integer("Height", defaults.window.height);
    result.window.width = read.integer("Width", defaults.window.width);
    result.window.top = read.integer("Top", defaults.window.top);
    result.window.left = read.integer("Left", defaults.window.left);
    result.stayOnTop = read.boolean("Stay on Top", defaults.stayOnTop);
    return result;
}

void storeSettings(IniFile& document, const Settings& settings) {
    const auto write = [&](std::string_view key, std::string_view value) {
        document.write(kSettingsSection, key, value);
    };
    const auto writeInteger = [&](std::string_view key, std::int32_t value) {
        write(key, formatInteger(value));
    };
    const auto writeBoolean = [&](std::string_view key, bool value) {
        write(key, value ? "1" : "0");
    };

    // System colours are stored as the negative numbers with the same bits.
    writeInteger("Color", static_cast<std::int32_t>(settings.color));
    writeInteger("Font Color", static_cast<std::int32_t>(settings.fontColor));
    write("Font Name", settings.fontName);
    writeInteger("Font Size", settings.fontSize);
    writeInteger("Height", settings.window.height);
    writeInteger("Width", settings.window.width);
    writeInteger("Top", settings.window.top);
    writeInteger("Left", settings.window.left);
    writeBoolean("Stay on Top", settings.stayOnTop);
    writeBoolean("Tool Bar", settings.toolBar);
    writeBoolean("Status Bar", settings.statusBar);
    writeBoolean("Bold", settings.bold);
    writeBoolean("Italic", settings.italic);
}

Settings loadSettings(const fs::path& file) noexcept {
    try {
        FileContent content = readWholeFile(file);
        if (content.status != ReadStatus::Read)
            return Settings{};
        return readSettings(IniFile(std::move(content.bytes)));
    } catch (...) {
        // Out of memory on an absurdly large file: the defaults will do.
        return Settings{};
    }
}

void saveSettings(const fs::path& file, const Settings& settings) {
    const fs::path target = resolveLink(file);
    FileContent existing = readWholeFile(target);
    // Refuse rather than replace a file whose lines we could not keep, or one made read-only.
    if (existing.status == ReadStatus::Failed ||
        (existing.status == ReadStatus::Read && ::access(target.c_str(), W_OK) != 0))
        throw SettingsWriteError(file);

    IniFile document(std::move(existing.bytes));
    storeSettings(document, settings);

    std::error_code error;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    removeStaleTemporaries(target);
    const mode_t* keptMode = existing.status == ReadStatus::Read ? &existing.mode : nullptr;
    if (error || target.empty() || !replaceFile(target, document.text(), keptMode))
        throw SettingsWriteError(file);
}

int pointsToHeight(int points, int dpi) {
    return negatedScale(points, effectiveDpi(dpi), 72);
}

int heightToPoints(int height, int dpi) {
    return negatedScale(height, 72, effectiveDpi(dpi));
}

std::string faceNameToApply(std::string_view current, std::string_view read) {
    if (read.empty())
        return std::string(current);
    // Counted in UTF-8 characters, so a cut never splits one. A byte that cannot belong to
    // the character before it counts as a character of its own.
    std::size_t characters = 0;
    std::size_t cut = 0;
    int trailing = 3; // continuation bytes since the last lead byte; 3 when none may follow
    for (; cut < read.size(); ++cut) {
        const auto byte = static_cast<unsigned char>(read[cut]);
        if ((byte & 0xC0u) == 0x80u && trailing < 3) {
            ++trailing;
            continue;
        }
        trailing = byte >= 0xC0u ? 0 : 3;
        if (++characters > kMaxFaceNameLength)
            break;
    }
    return std::string(read.substr(0, cut));
}

} // namespace quenmark::settings
