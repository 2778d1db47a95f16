/*
 * Moves settings between a Settings value and one section of an INI document, and prepares font
 * sizes and face names for use. Loading reads the file's bytes, parses them and looks up each key
 * with its own default, so a missing key costs only that value. Saving parses the bytes inside the
 * callback of rewriteFile, sets the known keys and returns the text to be written. Loading never
 * throws; a failed save reaches the caller as an exception.
 */
#include "settings/Settings.h"

#include "settings/IntegerText.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFaceNameLength = 31;

// Holds the document by reference, so the document must outlive the reader.
class SectionReader {
public:
    explicit SectionReader(const IniFile& document) : document_(document) {}

    std::int32_t integer(std::string_view key, std::int32_t fallback) const {
        const auto value = document_.readString(kSettingsSection, key);
        return value ? convertInteger(*value, fallback) : fallback;
    }
    // Any non-zero integer counts as true, although storeSettings writes only 1 and 0. The
    // fallback travels as 1 or 0 to pass the same test.
    bool boolean(std::string_view key, bool fallback) const {
        return integer(key, fallback ? 1 : 0) != 0;
    }
    // Undoes the cast in storeSettings: -16777211 comes back as 0xFF000005.
    ColorValue color(std::string_view key, ColorValue fallback) const {
        return static_cast<ColorValue>(integer(key, static_cast<std::int32_t>(fallback)));
    }
    // The fallback serves only when readString finds nothing; an empty value stays empty, which
    // faceNameToApply takes to mean no change.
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
    // Doubling the remainder finds a half without fractions: 10 points at 96 dpi give 960 / 72 =
    // 13 remainder 24, and 48 < 72 leaves 13, so the result is -13.
    if (2 * (magnitude % c) >= c)
        ++rounded;
    const long long negated = product < 0 ? rounded : -rounded;
    return static_cast<int>(std::clamp<long long>(negated, INT_MIN, INT_MAX));
}

// Also keeps the divisor in heightToPoints above zero, as negatedScale requires.
int effectiveDpi(int dpi) {
    return dpi > 0 ? dpi : 96;
}

} // namespace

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
        // A missing file and an unreadable one look the same here: both give the defaults.
        std::optional<std::string> bytes = readWholeFile(file);
        return bytes ? readSettings(IniFile(std::move(*bytes))) : Settings{};
    } catch (...) {
        // Out of memory on an absurdly large file: the defaults will do.
        return Settings{};
    }
}

void saveSettings(const fs::path& file, const Settings& settings) {
    rewriteFile(file, [&](std::string bytes) {
        // These are the bytes rewriteFile has just read, empty when there is no file yet, so
        // changes made since loadSettings are what gets edited.
        IniFile document(std::move(bytes));
        storeSettings(document, settings);
        return document.text();
    });
}

int pointsToHeight(int points, int dpi) {
    return negatedScale(points, effectiveDpi(dpi), 72);
}

// The same negation turns a height back into points: -13 at 96 dpi gives 936 / 96 = 9 remainder
// 72, rounded up to 10.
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
        // A lead byte makes room for up to three continuation bytes; ASCII or a stray continuation
        // byte leaves none.
        trailing = byte >= 0xC0u ? 0 : 3;
        // The 32nd character stops the loop with cut at its first byte, so the 31 before it are
        // returned whole.
        if (++characters > kMaxFaceNameLength)
            break;
    }
    return std::string(read.substr(0, cut));
}

} // namespace quenmark::settings
