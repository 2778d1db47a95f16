/*
 * Ties borrowed lines to a named QObject; their storage must outlive it.
 */
#include "TextList.h"

namespace quenmark::ui {

TextList::TextList(const char* name, std::span<const std::string_view> lines, QObject* parent)
    : QObject(parent), lines_(lines) {
    setObjectName(QLatin1String(name));
}

} // namespace quenmark::ui
