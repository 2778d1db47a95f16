#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenmark::settings {

// A private-profile (INI) document held in memory as its raw bytes. Taking in any bytes never
// fails, and text() gives them back unchanged except for the lines that write() replaced or
// added, so sections, keys and comments the program does not know about survive a save.
//
// How the bytes are read:
// - A UTF-8 byte-order mark at the very start is skipped, and kept.
// - A line ends at LF; carriage returns just before the LF, or at the very end, belong to the
//   line ending, so LF and CRLF files read alike.
// - A line whose first character other than space or tab is '[' and which holds a ']' starts a
//   section named by the text between them, without surrounding spaces and tabs.
// - A line whose first character other than space or tab is ';' is a comment.
// - Any other line holding '=' is a key line. The key is the text before the first '=' without
//   surrounding spaces and tabs; the value is everything after it exactly as it stands: blanks
//   there are part of the value (" 16" and "300 " are read as written).
// - All other lines, and key lines before the first section, are kept but never read.
// Section and key names match regardless of ASCII case. When a key appears more than once the
// first one counts, and several sections with the same name count as one, in file order.
class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;

    IniFile() = default;
    explicit IniFile(std::string bytes) : text_(std::move(bytes)) {}

    // The key's value, cut to kMaxValueLength characters; nothing when the section or the key
    // is missing. A key with nothing after '=' gives the empty text.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;

    // Replaces the line that readString would read with "key=value"; when the key is missing,
    // adds that line right after the heading of the section's first occurrence, or adds the
    // section with it at the start of the document (after a byte-order mark), so that a reader
    // that stops early finds them. Added lines end like the document's first line does (LF
    // when no line has ended yet). A value cannot span lines: it is cut at its first LF and
    // loses trailing carriage returns.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Where the line that readString would read ends (just after its line ending).
    std::optional<std::size_t> lineEnd(std::string_view section, std::string_view key) const;

    // The section with these "key=value" lines (each value as write() takes it) at the start
    // of the document, after a byte-order mark: they come first, so they are the ones that
    // count, whatever lies further down.
    void addSectionAtStart(std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& keys);

    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

} // namespace quenmark::settings
