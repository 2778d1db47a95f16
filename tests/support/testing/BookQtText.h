#pragma once
// The book's Windows-1252 lines as the Qt text a view shows, for tests and benchmarks that
// compare the window with plain Qt.
#include "Windows1252.h"

#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

namespace quenmark::testing {

inline QString decodedLine(std::string_view line) {
    return QString::fromStdString(book::windows1252ToUtf8(line));
}

// One paragraph per line, as setPlainText takes them.
inline QString joinedLines(std::span<const std::string_view> lines) {
    QStringList text;
    for (std::string_view line : lines)
        text << decodedLine(line);
    return text.join(QLatin1Char('\n'));
}

} // namespace quenmark::testing
