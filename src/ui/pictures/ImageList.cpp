#include "ImageList.h"

#include "PictureRim.h"
#include "PrerenderedPictures.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <optional>

// NOTE: resources linked from a static library are dropped unless initialised by name.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace quenmark::ui {

namespace {

// Takes the picture drawn at build time where there is one, and otherwise parses its SVG
// only when first drawn: most pictures sit in menus that a session may never open, and
// parsing them showed in start-up time.
class LazySvgIconEngine : public QIconEngine {
public:
    enum Rim { NoRim, WithRim };
    LazySvgIconEngine(const char* name, Rim rim) : name_(name), rim_(rim) {}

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
        if (found == drawn_.end())
            found = drawn_.insert(key, draw(size, mode, state));
        return *found;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new LazySvgIconEngine(name_, rim_); }
    QString key() const override { return QStringLiteral("QuenmarkLazySvg"); }
    bool isNull() override { return false; }

private:
    QPixmap draw(const QSize& size, QIcon::Mode mode, QIcon::State state) {
        // Other modes are the style's to derive, as the SVG engine lets it.
        if (mode == QIcon::Normal && size.width() == size.height())
            if (const std::uint32_t* pixels = findPrerendered(name_, size.width()))
                return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels),
                                                 size.width(), size.height(),
                                                 QImage::Format_ARGB32_Premultiplied));
        // Exactly the device pixels asked for, whatever the screens' scale.
        return QPixmap::fromImage(drawPicture(icon(), size, mode, state, rim_ == WithRim));
    }

    const QIcon& icon() {
        if (!icon_) {
            ensurePictureResources();
            icon_ = QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name_)));
        }
        return *icon_;
    }

    const char* name_;
    Rim rim_;
    std::optional<QIcon> icon_;
    QHash<QString, QPixmap> drawn_;
};

} // namespace

void ensurePictureResources() {
    static const bool done = (initIconResources(), true);
    (void)done;
}

QIcon imageListIcon(Picture picture) {
    const int index = static_cast<int>(picture);
    if (index < 0 || index >= kImageCount)
        return {};
    return QIcon(new LazySvgIconEngine(kImageFiles[index], LazySvgIconEngine::WithRim));
}

QIcon programIcon() {
    // Parsed too only when the platform first asks for its pixels.
    return QIcon(new LazySvgIconEngine(kProgramPicture, LazySvgIconEngine::NoRim));
}

} // namespace quenmark::ui
