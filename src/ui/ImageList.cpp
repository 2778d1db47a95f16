#include "ui/ImageList.h"

#include <array>

// NOTE: resources linked from a static library are dropped unless initialised by name.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace quenmark::ui {

namespace {
void ensureResources() {
    static const bool done = (initIconResources(), true);
    (void)done;
}

constexpr std::array<const char*, kImageCount> kFiles{
    "previous", "next", "select", "random", "flash", "print",   "save",  "copy",
    "find",     "link", "online", "colour", "font",  "comment", "about", "readme"};
} // namespace

QIcon imageListIcon(int index) {
    if (index < 0 || index >= kImageCount)
        return {};
    ensureResources();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kFiles[index])));
}

QIcon programIcon() {
    ensureResources();
    return QIcon(QStringLiteral(":/icons/quenmark.svg"));
}

} // namespace quenmark::ui
