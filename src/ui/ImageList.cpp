#include "ui/ImageList.h"

#include <QIconEngine>
#include <QPainter>
#include <array>
#include <optional>

// NOTE: resources linked from a static library are dropped unless initialised by name.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace quenmark::ui {

namespace {

constexpr std::array<const char*, kImageCount> kFiles{
    "previous", "next", "select", "random", "flash", "print",   "save",  "copy",
    "find",     "link", "online", "colour", "font",  "comment", "about", "readme"};

void ensureResources() {
    static const bool done = (initIconResources(), true);
    (void)done;
}

// Parses its SVG only when first drawn: most pictures sit in menus that a
// session may never open, and parsing all of them showed in start-up time.
class LazySvgIconEngine : public QIconEngine {
public:
    explicit LazySvgIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new LazySvgIconEngine(path_); }
    QString key() const override { return QStringLiteral("QuenmarkLazySvg"); }
    bool isNull() override { return false; }

private:
    const QIcon& icon() {
        if (!icon_) {
            ensureResources();
            icon_ = QIcon(path_);
        }
        return *icon_;
    }

    QString path_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon imageListIcon(int index) {
    if (index < 0 || index >= kImageCount)
        return {};
    return QIcon(
        new LazySvgIconEngine(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kFiles[index]))));
}

QIcon programIcon() {
    ensureResources();
    return QIcon(QStringLiteral(":/icons/quenmark.svg"));
}

} // namespace quenmark::ui
