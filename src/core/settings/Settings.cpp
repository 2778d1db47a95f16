#include "Settings.h"

#include "IntegerText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFaceNameLength = 31;

// How a key's value is kept in the file. Booleans are written "1" or "0" and read as an integer
// that is true unless 0; colours are written as the signed integer with the same 32 bits.
enum class Form { Integer, Boolean, Colour, Text };

// The member a key fills; the window's edges sit one level down.
using Member = std::variant<int Settings::*, bool Settings::*, ColorValue Settings::*,
                            std::string Settings::*, int WindowRect::*>;

struct Default {
    constexpr Default(std::int32_t value) : number(value) {}
    constexpr Default(bool value) : number(value ? 1 : 0) {}
    constexpr Default(const char* value) : text(value), isText(true) {}
    std::int32_t number = 0;
    std::string_view text;
    bool isText = false;
};

struct Key {
    std::string_view name;
    Form form;
    Default fallback;
    Member member;
    int readingRank;
};

// Every key of the file, in the order a save writes them; loading reads them in the order of the
// last column instead. A default-constructed Settings takes each key's default from here.
// clang-format off
//   key            form           default  member                read
constexpr Key kKeys[] = {
    {"Color",       Form::Colour,  0,       &Settings::color,     1},
    {"Font Color",  Form::Colour,  255,     &Settings::fontColor, 2},
    {"Font Name",   Form::Text,    "Arial", &Settings::fontName,  3},
    {"Font Size",   Form::Integer, 16,      &Settings::fontSize,  4},
    {"Height",      Form::Integer, 200,     &WindowRect::height,  9},
    {"Width",       Form::Integer, 200,     &WindowRect::width,   10},
    {"Top",         Form::Integer, 2,       &WindowRect::top,     11},
    {"Left",        Form::Integer, 2,       &WindowRect::left,    12},
    {"Stay on Top", Form::Boolean, true,    &Settings::stayOnTop, 13},
    {"Tool Bar",    Form::Boolean, true,    &Settings::toolBar,   6},
    {"Status Bar",  Form::Boolean, true,    &Settings::statusBar, 7},
    {"Bold",        Form::Boolean, false,   &Settings::bold,      5},
    {"Italic",      Form::Boolean, false,   &Settings::italic,    8},
};
// clang-format on
constexpr std::size_t kKeyCount = std::size(kKeys);

constexpr Form formOf(const Member& member) {
    if (std::holds_alternative<bool Settings::*>(member))
        return Form::Boolean;
    if (std::holds_alternative<ColorValue Settings::*>(member))
        return Form::Colour;
    if (std::holds_alternative<std::string Settings::*>(member))
        return Form::Text;
    return Form::Integer;
}

// Each row's form agrees with its member and its default, no name comes twice, and the reading
// ranks are 1 to the number of keys, each once.
constexpr bool tableIsConsistent() {
    std::array<bool, kKeyCount + 1> ranked{};
    for (const Key& key : kKeys) {
        if (std::count_if(std::begin(kKeys), std::end(kKeys),
                          [&](const Key& other) { return other.name == key.name; }) != 1)
            return false;
        if (key.form != formOf(key.member) || key.fallback.isText != (key.form == Form::Text))
            return false;
        if (key.readingRank < 1 || key.readingRank > static_cast<int>(kKeyCount) ||
            ranked[static_cast<std::size_t>(key.readingRank)])
            return false;
        ranked[static_cast<std::size_t>(key.readingRank)] = true;
    }
    return true;
}
static_assert(tableIsConsistent());

constexpr std::array<const Key*, kKeyCount> readingOrder() {
    std::array<const Key*, kKeyCount> order{};
    for (const Key& key : kKeys)
        order[static_cast<std::size_t>(key.readingRank) - 1] = &key;
    return order;
}
constexpr std::array<const Key*, kKeyCount> kReadingOrder = readingOrder();

// Calls `use` with the key's member in `settings`, const as `settings` is. (Not std::visit,
// which could throw for a valueless variant and so would reach loadSettings.)
template <class SettingsType, class Use>
void withMember(SettingsType& settings, const Key& key, Use&& use) {
    if (const auto* integer = std::get_if<int Settings::*>(&key.member))
        use(settings.**integer);
    else if (const auto* edge = std::get_if<int WindowRect::*>(&key.member))
        use(settings.window.**edge);
    else if (const auto* boolean = std::get_if<bool Settings::*>(&key.member))
        use(settings.**boolean);
    else if (const auto* colour = std::get_if<ColorValue Settings::*>(&key.member))
        use(settings.**colour);
    else if (const auto* text = std::get_if<std::string Settings::*>(&key.member))
        use(settings.**text);
}

// Sets the key's member from the value's text in the file, or to the key's default when the
// key is absent or its integer does not convert. A present but empty text is kept as read.
void assign(Settings& settings, const Key& key, const std::optional<std::string>& value) {
    withMember(settings, key, [&](auto& member) {
        using Value = std::remove_reference_t<decltype(member)>;
        if constexpr (std::is_same_v<Value, std::string>) {
            member = value ? *value : std::string(key.fallback.text);
        } else {
            const std::int32_t number =
                value ? convertInteger(*value, key.fallback.number) : key.fallback.number;
            if constexpr (std::is_same_v<Value, bool>)
                member = number != 0;
            else
                member = static_cast<Value>(number);
        }
    });
}

std::string valueText(const Settings& settings, const Key& key) {
    std::string text;
    withMember(settings, key, [&](const auto& member) {
        using Value = std::remove_cvref_t<decltype(member)>;
        if constexpr (std::is_same_v<Value, std::string>)
            text = member;
        else
            text = formatInteger(static_cast<std::int32_t>(member));
    });
    return text;
}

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
    return dpi > 0 ? dpi : kFallbackDpi;
}

} // namespace

Settings::Settings() {
    for (const Key& key : kKeys)
        assign(*this, key, std::nullopt);
}

Settings readSettings(const IniFile& document) {
    Settings result;
    for (const Key* key : kReadingOrder)
        assign(result, *key, document.readString(kSettingsSection, key->name));
    return result;
}

void storeSettings(IniFile& document, const Settings& settings) {
    const auto store = [&](IniFile& into) {
        // Backwards: each missing key goes right after the heading, so they land in table order.
        for (auto key = std::rbegin(kKeys); key != std::rend(kKeys); ++key)
            into.write(kSettingsSection, key->name, valueText(settings, *key));
    };
    IniFile stored = document;
    store(stored);
    const bool withinBound = std::all_of(std::begin(kKeys), std::end(kKeys), [&](const Key& key) {
        return stored.lineEnd(kSettingsSection, key.name).value_or(0) <= files::kReadLimit;
    });
    if (!withinBound) {
        // Past the bound the next start would not read them: a section of our own at the start,
        // whose lines count before those further down.
        std::vector<std::pair<std::string, std::string>> keys;
        for (const Key& key : kKeys)
            keys.emplace_back(key.name, valueText(settings, key));
        stored = document;
        stored.addSectionAtStart(kSettingsSection, keys);
    }
    document = std::move(stored);
}

Settings loadSettings(const fs::path& file) noexcept {
    try {
        std::optional<std::string> bytes = files::readWholeFile(file);
        return bytes ? readSettings(IniFile(std::move(*bytes))) : Settings{};
    } catch (...) {
        // Out of memory: the defaults will do.
        return Settings{};
    }
}

void saveSettings(const fs::path& file, const Settings& settings) {
    files::rewriteFile(file, [&](std::string bytes) {
        IniFile document(std::move(bytes));
        storeSettings(document, settings);
        return document.text();
    });
}

bool saveSettingsIfChanged(const fs::path& file, const Settings& settings) {
    if (const std::optional<std::string> bytes = files::readWholeFile(file)) {
        IniFile stored(*bytes);
        storeSettings(stored, settings);
        if (stored.text() == *bytes)
            return false;
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > files::kReadLimit + files::kKeptRestLimit)
        return false;
    saveSettings(file, settings);
    return true;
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
