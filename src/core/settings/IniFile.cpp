/*
 * Reads and edits INI text in place without building a tree of it. A lookup scans the lines from
 * the top: forEachLine cuts them, classify tells what each one is, and find remembers the first
 * matching key line and the section's first heading as byte offsets. Reading, replacing and
 * inserting then work from those offsets, which an edit makes stale, so each call looks afresh.
 */
#include "IniFile.h"

#include <algorithm>

namespace quenmark::settings {
namespace {

constexpr std::string_view kBlanks = " \t";
// Many editors start a UTF-8 file with a byte-order mark; it belongs to no line.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Scanning and inserting both begin here, so the mark stays at the very start of the file.
std::size_t bodyStart(std::string_view text) {
    return text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Offsets count from the start of the whole text, mark included. On a last line without LF, end is
// the text's size.
struct Line {
    std::size_t begin;      // first character
    std::size_t contentEnd; // where the line ending starts
    std::size_t end;        // just after the line ending
};

enum class Kind { Other, Section, Key };

// The name is a view into the scanned text, so it must not outlive a change to that text.
struct Classified {
    Kind kind = Kind::Other;
    std::string_view name;
    std::size_t valueOffset = 0; // into the line's content, for keys
};

Classified classify(std::string_view content) {
    const std::size_t first = content.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    if (content[first] == '[') {
        const std::size_t close = content.find(']', first + 1);
        // Without a ']' the line goes on to the tests below: "[a=b" is a key line for "[a".
        if (close != std::string_view::npos)
            return {Kind::Section, trimBlanks(content.substr(first + 1, close - first - 1))};
    }
    // Tested before '=' so that ";size=16" stays a comment.
    if (content[first] == ';')
        return {};
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return {};
    // The offset counts from the line's start, leading blanks included: " size = 16" gives 7 and
    // the value " 16".
    return {Kind::Key, trimBlanks(content.substr(0, equals)), equals + 1};
}

// Calls visit(line, classified) for each line until it returns false.
template <typename Visit> void forEachLine(std::string_view text, Visit visit) {
    std::size_t pos = bodyStart(text);
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        std::size_t contentEnd = newline == std::string_view::npos ? text.size() : newline;
        // Bounded by pos, so a line of carriage returns alone becomes empty instead of running
        // into the line before.
        while (contentEnd > pos && text[contentEnd - 1] == '\r')
            --contentEnd;
        const Line line{pos, contentEnd, end};
        if (!visit(line, classify(text.substr(pos, contentEnd - pos))))
            return;
        pos = end;
    }
}

struct Lookup {
    bool sectionFound = false;
    std::size_t headingEnd = 0; // just after the first section's heading line
    std::optional<Line> keyLine;
    std::size_t valueOffset = 0;
};

Lookup find(std::string_view text, std::string_view section, std::string_view key) {
    Lookup result;
    bool inSection = false;
    forEachLine(text, [&](const Line& line, const Classified& what) {
        if (what.kind == Kind::Section) {
            // Each heading sets this afresh, so a later section of the same name is searched too,
            // and keys before the first heading never match.
            inSection = sameName(what.name, section);
            if (inSection && !result.sectionFound) {
                result.sectionFound = true;
                result.headingEnd = line.end;
            }
        } else if (what.kind == Kind::Key && inSection) {
            if (sameName(what.name, key)) {
                result.keyLine = line;
                result.valueOffset = what.valueOffset;
                return false;
            }
        }
        return true;
    });
    return result;
}

std::string_view lineEndingOf(std::string_view text) {
    const std::size_t newline = text.find('\n', bodyStart(text));
    if (newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r')
        return "\r\n";
    return "\n";
}

// "key=value", the value cut at its first LF and without trailing carriage returns.
std::string keyLine(std::string_view key, std::string_view value) {
    // Without an LF the search gives npos and the whole value stays; "a", CR, LF, "b" becomes "a"
    // once the loop below has run.
    value = value.substr(0, value.find('\n'));
    while (!value.empty() && value.back() == '\r')
        value.remove_suffix(1);
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    return line;
}

} // namespace

std::optional<std::size_t> IniFile::lineEnd(std::string_view section, std::string_view key) const {
    const Lookup found = find(text_, section, key);
    if (!found.keyLine)
        return std::nullopt;
    return found.keyLine->end;
}

// An existing section of the same name is left in place; its keys lose only where the new block
// repeats them.
void IniFile::addSectionAtStart(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& keys) {
    const std::string_view ending = lineEndingOf(text_);
    std::string block;
    block.append("[").append(section).append("]").append(ending);
    for (const auto& [key, value] : keys)
        block.append(keyLine(key, value)).append(ending);
    text_.insert(bodyStart(text_), block);
}

std::optional<std::string> IniFile::readString(std::string_view section,
                                               std::string_view key) const {
    const Lookup found = find(text_, section, key);
    if (!found.keyLine)
        return std::nullopt;
    const std::size_t valueBegin = found.keyLine->begin + found.valueOffset;
    // The '=' lies inside the content, so contentEnd is never less than valueBegin and the
    // subtraction cannot wrap; an empty value gives 0.
    const std::size_t length = std::min(found.keyLine->contentEnd - valueBegin, kMaxValueLength);
    return text_.substr(valueBegin, length);
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    const std::string line = keyLine(key, value);

    const Lookup found = find(text_, section, key);
    if (found.keyLine) {
        // Only the content is replaced, so the line keeps its own ending, while blanks around the
        // key and its old spelling give way to the new line.
        text_.replace(found.keyLine->begin, found.keyLine->contentEnd - found.keyLine->begin, line);
        return;
    }

    const std::string ending(lineEndingOf(text_));
    std::string insertion;
    // At the start, where a reader that stops early still finds them.
    std::size_t at = bodyStart(text_);
    if (found.sectionFound) {
        at = found.headingEnd;
    } else {
        insertion.append("[").append(section).append("]").append(ending);
    }
    // For example, "[a]" with no line ending becomes "[a]", LF, "k=v", LF.
    insertion.append(line).append(ending);
    // A line that reaches the end of the file without a line ending gets one first.
    if (at == text_.size() && text_.size() > bodyStart(text_) && text_.back() != '\n')
        insertion.insert(0, ending);
    text_.insert(at, insertion);
}

} // namespace quenmark::settings
