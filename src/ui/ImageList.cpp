#include "ui/ImageList.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <algorithm>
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

// The picture over a light rim one pixel wide: dark outlines vanish on a dark menu,
// and on a light one the rim does not show.
QPixmap withRim(const QPixmap& picture) {
    const QImage shape = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage rim(shape.size(), QImage::Format_ARGB32);
    rim.fill(Qt::transparent);
    const int width = shape.width();
    const int height = shape.height();
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(rim.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int alpha = 0;
            for (int dy = std::max(0, y - 1); dy <= std::min(height - 1, y + 1); ++dy) {
                const auto* in = reinterpret_cast<const QRgb*>(shape.constScanLine(dy));
                for (int dx = std::max(0, x - 1); dx <= std::min(width - 1, x + 1); ++dx)
                    alpha = std::max(alpha, qAlpha(in[dx]));
            }
            out[x] = qRgba(255, 255, 255, alpha);
        }
    }
    QPainter painter(&rim);
    painter.drawImage(0, 0, shape);
    painter.end();
    QPixmap result = QPixmap::fromImage(rim);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

// Parses its SVG only when first drawn: most pictures sit in menus that a
// session may never open, and parsing all of them showed in start-up time.
class LazySvgIconEngine : public QIconEngine {
public:
    enum Rim { NoRim, WithRim };
    LazySvgIconEngine(QString path, Rim rim) : path_(std::move(path)), rim_(rim) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QString key = QStringLiteral("%1x%2/%3/%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode))
                                .arg(int(state));
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            const QPixmap picture = icon().pixmap(size, mode, state);
            found = drawn_.insert(key, rim_ == WithRim ? withRim(picture) : picture);
        }
        return *found;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new LazySvgIconEngine(path_, rim_); }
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
    Rim rim_;
    std::optional<QIcon> icon_;
    QHash<QString, QPixmap> drawn_;
};

} // namespace

QIcon imageListIcon(int index) {
    if (index < 0 || index >= kImageCount)
        return {};
    return QIcon(
        new LazySvgIconEngine(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kFiles[index])),
                              LazySvgIconEngine::WithRim));
}

QIcon programIcon() {
    // Parsed too only when the platform first asks for its pixels.
    return QIcon(
        new LazySvgIconEngine(QStringLiteral(":/icons/quenmark.svg"), LazySvgIconEngine::NoRim));
}

} // namespace quenmark::ui
