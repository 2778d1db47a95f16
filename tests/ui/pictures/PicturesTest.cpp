// The window's pictures: those drawn at build time are what the SVG gives at run time, and
// the sizes and modes not drawn ahead still come from the SVG.
#include "ImageList.h"
#include "PictureRim.h"
#include "PrerenderedPictures.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace quenmark::ui;

namespace {

QImage fromSvg(const char* name, int side, bool rim) {
    return drawPicture(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))),
                       QSize(side, side), QIcon::Normal, QIcon::Off, rim);
}

QImage prerendered(const PrerenderedPicture& picture) {
    return {reinterpret_cast<const uchar*>(picture.pixels), picture.side, picture.side,
            QImage::Format_ARGB32_Premultiplied};
}

} // namespace

TEST(PicturesTest, EveryPictureDrawnAtBuildTimeIsWhatTheSvgGives) {
    imageListIcon(Picture::Previous).pixmap(QSize(16, 16), 1.0); // makes the resources known
    std::set<std::pair<std::string, int>> drawn;
    for (const PrerenderedPicture& picture : prerenderedPictures()) {
        drawn.emplace(picture.name, picture.side);
        EXPECT_EQ(prerendered(picture), fromSvg(picture.name, picture.side, picture.rim))
            << picture.name << " at " << picture.side;
    }
    // The button bar and the menus ask for 16 pixels, 32 at scale 2.
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        if (file == QLatin1String(kAboutPicture) + QStringLiteral(".svg"))
            continue; // drawn to the About box's frame, only when it opens
        const std::string name = file.chopped(4).toStdString();
        for (const int side : {16, 32})
            EXPECT_TRUE(drawn.count({name, side})) << name << " at " << side;
    }
}

TEST(PicturesTest, OtherSizesAndModesComeFromTheSvg) {
    for (int index = 0; index < kImageCount; ++index) {
        const QIcon icon = imageListIcon(static_cast<Picture>(index));
        // Scale 1.5 asks for 24 pixels; a disabled button's picture is the style's grey one.
        const QImage odd = icon.pixmap(QSize(24, 24), 1.0).toImage();
        EXPECT_EQ(odd.size(), QSize(24, 24)) << index;
        QImage blank(24, 24, odd.format());
        blank.fill(Qt::transparent);
        EXPECT_NE(odd, blank) << index;
        const QImage normal = icon.pixmap(QSize(16, 16), 1.0).toImage();
        const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
        EXPECT_EQ(disabled.size(), QSize(16, 16)) << index;
        EXPECT_NE(disabled, normal) << index;
    }
}
