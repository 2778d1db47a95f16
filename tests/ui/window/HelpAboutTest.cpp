// The Help menu and the About box, driven through the main window with the
// dialogs answered by a fake.
#include "BuildSettings.h"
#include "CommandSet.h"
#include "ImageList.h"
#include "Unit1.h"
#include "Unit2.h"
#include "testing/DialogAnswerer.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// Puts the process into a folder of its own and back again.
class CurrentFolder {
public:
    // folder_ is declared first, so it exists before the body moves the process into it; previous_
    // is read in the initializer list, before the move.
    CurrentFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    // The body runs before the members go, so the process has left the folder by the time
    // QTemporaryDir removes it.
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

private:
    QTemporaryDir folder_;
    QString previous_;
};

// Gives every test a main window with an About box the fixture knows by pointer. Commands are
// triggered through the window's CommandSet, and what they ask, open or report is read back from
// the recorded dialogs.
class HelpAboutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = newForm();
        about = new TAboutBox(form.get());
        form->setAboutBox(about);
    }

    void readMe() { form->commands().action(Command::Help2)->trigger(); }

    // Wants exactly one message, so the list must be empty before readMe() runs; the size check
    // also keeps the [0] accesses in range.
    bool reportedMissing() const {
        return dialogs.systemMessages.size() == 1 &&
               dialogs.systemMessages[0].text == "readme.txt not found!" &&
               dialogs.systemMessages[0].caption == "Help" &&
               dialogs.systemMessages[0].owner == form.get();
    }

    // Runs About1 and, once the box is up, `act` on it; false if it did not close.
    bool closesBy(const std::function<void()>& act) {
        bool shownModal = false;
        QTimer stuck; // a way that fails to close must fail the test, not hang it
        stuck.setSingleShot(true);
        // A result of -1 is neither Accepted nor Rejected, so the return below can tell a box
        // closed by the timer from one closed by `act`.
        QObject::connect(&stuck, &QTimer::timeout, about, [this] { about->done(-1); });
        ui::testing::DialogAnswerer answerer;
        // Registered before the trigger, which returns only after the modal box has closed.
        answerer.whenOpen<TAboutBox>([&](TAboutBox& shown) {
            shownModal = &shown == about;
            // Started only once the box is up, so a slow opening does not use up the two seconds.
            stuck.start(2000);
            act();
        });
        form->commands().action(Command::About1)->trigger();
        return shownModal && !about->isVisible() && about->result() != -1;
    }

    // Being a member of the derived fixture, it is destroyed before the members of WindowTest.
    std::unique_ptr<TForm1> form;
    TAboutBox* about = nullptr;
};

// A folder called readme.txt counts as missing, just as no entry at all does; only a regular file
// is opened, and by its full path.
TEST_F(HelpAboutTest, ReadMeOpensAFileOfThatNameInTheCurrentFolderOnly) {
    enum class Kind { None, Folder, File };
    for (Kind kind : {Kind::None, Kind::Folder, Kind::File}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A new folder for each kind, so that nothing made in one pass is found in the next.
        CurrentFolder current;
        if (kind == Kind::Folder) {
            ASSERT_TRUE(QDir().mkdir(current.path("readme.txt")));
        }
        if (kind == Kind::File) {
            QFile file(current.path("readme.txt"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        dialogs.systemMessages.clear();
        dialogs.opened.clear();
        readMe();
        if (kind == Kind::File) {
            EXPECT_EQ(dialogs.opened, std::vector<QString>{current.path("readme.txt")});
            EXPECT_TRUE(dialogs.systemMessages.empty());
        } else {
            EXPECT_TRUE(dialogs.opened.empty());
            EXPECT_TRUE(reportedMissing());
        }
    }
}

TEST_F(HelpAboutTest, ReadMeLooksWhereTheBookWasLastSaved) {
    CurrentFolder start;
    // The file lies in the folder the process starts in, while the book is saved in another. After
    // the save that other folder is searched, so the message appears although readme.txt still
    // exists here.
    QFile file(start.path("readme.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTemporaryDir elsewhere;
    dialogs.saveAnswers.push_back(QDir(elsewhere.path()).filePath("book.txt"));
    form->commands().action(Command::Save1)->trigger();
    // A failed save would leave the search folder in doubt, so the test stops here.
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();

    readMe();
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_TRUE(reportedMissing());
}

TEST_F(HelpAboutTest, LinksAndTheCopyrightLabelOpenTheConfiguredAddresses) {
    struct Case {
        std::function<void()> click;
        const char* address;
    };
    auto* copyright = about->findChild<QLabel*>("Copyright");
    ASSERT_NE(copyright, nullptr);
    // The label has no address of its own: a click on it opens the one the first menu item opens.
    const Case cases[] = {
        {[&] { form->commands().action(Command::Halvenor1)->trigger(); }, build::kLinkHalvenor},
        {[&] { form->commands().action(Command::Brightmere1)->trigger(); }, build::kLinkBrightmere},
        {[&] { form->commands().action(Command::Starweft1)->trigger(); }, build::kLinkStarweft},
        {[&] { QTest::mouseClick(copyright, Qt::LeftButton); }, build::kLinkHalvenor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        dialogs.opened.clear();
        c.click();
        EXPECT_EQ(dialogs.opened, std::vector<QString>{QString::fromUtf8(c.address)});
    }
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(copyright->text(), QString::fromUtf8(build::kCopyrightHost));
}

// The desktop's own opener stands in for the system's: one that finds no program (a system
// without xdg-utils) and one that works.
TEST_F(HelpAboutTest, WhatTheSystemCannotOpenIsReportedInTheErrorBox) {
    CurrentFolder current;
    QFile readme(current.path("readme.txt"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    struct Item {
        Command command;
        QUrl handedOver;
        QString named; // in the error box
    };
    // For a link the error box names the address itself; for the read-me it names the local path,
    // not the file URL that was handed over.
    const auto link = [](Command command, const char* address) {
        return Item{command, QUrl(QString::fromUtf8(address)), QString::fromUtf8(address)};
    };
    const Item items[] = {
        {Command::Help2, QUrl::fromLocalFile(current.path("readme.txt")),
         current.path("readme.txt")},
        link(Command::Halvenor1, build::kLinkHalvenor),
        link(Command::Brightmere1, build::kLinkBrightmere),
        link(Command::Starweft1, build::kLinkStarweft),
    };
    std::vector<QUrl> handed;
    bool working = false;
    // Records each URL and answers with `working`, captured by reference, so that the loop below
    // changes the outcome without setting the opener again.
    dialogs.systemOpener = [&](const QUrl& url) {
        handed.push_back(url);
        return working;
    };
    for (const bool works : {false, true}) {
        working = works;
        for (const Item& item : items) {
            SCOPED_TRACE(item.named.toStdString() + (works ? " (opener works)" : ""));
            dialogs.errors.clear();
            handed.clear();
            form->commands().action(item.command)->trigger();
            // The URL is handed over once whether or not it opens, so a failure is not retried.
            EXPECT_EQ(handed, std::vector<QUrl>{item.handedOver});
            if (works)
                EXPECT_TRUE(dialogs.errors.empty());
            else
                EXPECT_EQ(dialogs.errors,
                          std::vector<QString>{QStringLiteral("Cannot open %1: no program to open "
                                                              "it was found, or it could not be "
                                                              "started.")
                                                   .arg(item.named)});
        }
    }
    // The read-me exists throughout, so its failure belongs in the error box and must not raise
    // the "not found!" message.
    EXPECT_TRUE(dialogs.systemMessages.empty());
}

TEST_F(HelpAboutTest, AboutBoxHasItsPartsAtTheirPlaces) {
    EXPECT_EQ(about->objectName(), "AboutBox");
    EXPECT_EQ(about->windowTitle(), "About");
    // Equal minimum and maximum sizes keep the box from being resized.
    EXPECT_EQ(about->minimumSize(), QSize(318, 219));
    EXPECT_EQ(about->maximumSize(), QSize(318, 219));

    struct Part {
        const char* name;
        QRect place;
    };
    for (const Part& part :
         {Part{"Panel1", {0, 0, 318, 219}}, Part{"ProgramIcon", {10, 10, 127, 199}},
          Part{"Version", {241, 56, 56, 14}}, Part{"OKButton", {219, 84, 75, 25}}}) {
        auto* widget = about->findChild<QWidget*>(part.name);
        ASSERT_NE(widget, nullptr) << part.name;
        EXPECT_EQ(widget->geometry(), part.place) << part.name;
    }
    // Wrapped labels may grow downwards and the host label to the left, never elsewhere.
    for (const Part& part :
         {Part{"ProductName", {144, 8, 153, 41}}, Part{"Comments", {184, 120, 113, 41}},
          Part{"Label1", {180, 152, 117, 28}}, Part{"Copyright", {218, 184, 79, 14}}}) {
        auto* label = about->findChild<QLabel*>(part.name);
        ASSERT_NE(label, nullptr) << part.name;
        // Comparing the top right corner leaves growth to the left and downwards free. All four
        // labels end at the same x: 144 + 153, 184 + 113, 180 + 117 and 218 + 79 are each 297.
        EXPECT_EQ(label->geometry().topRight(), part.place.topRight()) << part.name;
        EXPECT_GE(label->width(), part.place.width()) << part.name;
        EXPECT_GE(label->height(), part.place.height()) << part.name;
        EXPECT_TRUE(label->alignment().testFlag(Qt::AlignRight)) << part.name;
        EXPECT_FALSE(label->text().isEmpty()) << part.name;
        EXPECT_FALSE(label->accessibleName().isEmpty()) << part.name;
    }

    auto* product = about->findChild<QLabel*>("ProductName");
    EXPECT_EQ(product->text(), "Tessarine, Orvane for Windows");
    EXPECT_TRUE(product->font().bold());
    EXPECT_EQ(product->font().pointSize(), 8);
    EXPECT_EQ(about->findChild<QLabel*>("Version")->text(), "Version 3.4");
    auto* picture = about->findChild<QLabel*>("ProgramIcon");
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_FALSE(picture->accessibleName().isEmpty());
    auto* ok = about->findChild<QPushButton*>("OKButton");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
}

TEST_F(HelpAboutTest, AboutBoxShowsCentredAndClosesEachWay) {
    struct Way {
        const char* name;
        std::function<void()> act;
        int result;
    };
    const Way ways[] = {
        {"OK button",
         [&] { QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton); },
         QDialog::Accepted},
        {"Enter",
         [&] {
             // Keys go to the focus widget, or to the box itself when none has the focus.
             QWidget* focus = about->focusWidget() ? about->focusWidget() : about;
             QTest::keyClick(focus, Qt::Key_Return);
         },
         QDialog::Accepted},
        {"picture",
         [&] { QTest::mouseClick(about->findChild<QLabel*>("ProgramIcon"), Qt::LeftButton); },
         QDialog::Rejected},
        {"close box", [&] { about->close(); }, QDialog::Rejected},
        {"OK after an Esc that did nothing",
         [&] {
             QWidget* focus = about->focusWidget() ? about->focusWidget() : about;
             QTest::keyClick(focus, Qt::Key_Escape);
             // Checked while the box is still open: Escape would by default reject a QDialog, and
             // the Return after it must still accept.
             EXPECT_TRUE(about->isVisible()) << "Esc closed the box";
             QTest::keyClick(focus, Qt::Key_Return);
         },
         QDialog::Accepted},
    };
    // A fixed dialog: the close box alone.
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(about->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The same box is opened again for each way, so this also shows that closing it leaves it fit
    // to be shown once more.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QPoint centre;
        EXPECT_TRUE(closesBy([&] {
            // Measured before the box is closed, while it stands where the user sees it.
            centre = about->frameGeometry().center();
            way.act();
        }));
        EXPECT_EQ(about->result(), way.result);
        const QPoint screenCentre = about->screen()->availableGeometry().center();
        // Two pixels in all, across plus down, leave room for the halves lost when a centre is
        // rounded to whole pixels.
        EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace

namespace {

// Turns the stored sRGB channels into linear light and weighs them by how bright they look. The
// weights add up to 1, so black gives 0 and white 1.
double luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

// The order of the colours does not matter. Equal colours give 1, the least possible, and white on
// black gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(QRgb a, QRgb b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The contrast of a label's text to what it is drawn on: the commonest colour of
// its pixels is the ground, the one farthest from it the ink.
double inkContrast(const QImage& shot) {
    // Alpha is forced to opaque for counting, so pixels that differ only there count as one
    // colour. The image must not be empty: max_element would then give end(), which cannot be
    // dereferenced.
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000];
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    // Smoothed letter edges lie between ink and ground; taking the largest contrast passes over
    // them. A label without visible text stays at 1.
    double best = 1.0;
    for (const auto& [colour, count] : counts)
        best = std::max(best, contrast(colour, ground));
    return best;
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

QPalette highContrastPalette() {
    // QPalette takes the button colour first and the window colour second, so the window is black
    // here.
    QPalette high(Qt::white, Qt::black);
    high.setColor(QPalette::WindowText, Qt::yellow);
    high.setColor(QPalette::Text, Qt::yellow);
    return high;
}

} // namespace

TEST_F(HelpAboutTest, AboutBoxAndPicturesStayReadableInEveryPalette) {
    const QPalette previous = QApplication::palette();
    for (auto [name, palette] : {std::pair{"light", previous},
                                 {"dark", darkPalette()},
                                 {"high contrast", highContrastPalette()}}) {
        QApplication::setPalette(palette);
        // Lets the widgets take up the new palette before they are drawn.
        QApplication::processEvents();
        for (const char* label : {"ProductName", "Version", "Comments", "Label1", "Copyright"}) {
            auto* widget = about->findChild<QLabel*>(label);
            ASSERT_NE(widget, nullptr) << label;
            // The label as it shows in the box, panel behind it included.
            const QImage shot = about->grab(widget->geometry()).toImage();
            EXPECT_GE(inkContrast(shot), 4.5) << name << " " << label;
        }
        // Each picture on a dark menu's ground keeps an outline a user can see (the
        // pictures were drawn for light menus).
        if (palette.color(QPalette::Window).lightness() > 128)
            continue;
        const QRgb menuGround = palette.color(QPalette::Window).rgb();
        for (int index = 0; index < kImageCount; ++index) {
            QImage shot(16, 16, QImage::Format_ARGB32);
            // Transparent parts of a picture keep exactly this colour, which is how the scan tells
            // them from its outline.
            shot.fill(menuGround);
            QPainter painter(&shot);
            imageListIcon(static_cast<Picture>(index)).paint(&painter, shot.rect());
            painter.end();
            // The outermost pixels that differ from the ground, row by row from both sides.
            int visible = 0;
            int edges = 0;
            for (int y = 0; y < 16; ++y)
                for (int x : {0, 15}) {
                    // Column 0 is scanned rightwards and column 15 leftwards, so each row adds up
                    // to two edges, at most 32 for a picture.
                    const int step = x == 0 ? 1 : -1;
                    for (int at = x; at >= 0 && at < 16; at += step)
                        if (shot.pixel(at, y) != menuGround) {
                            ++edges;
                            // Within the first three pixels of the edge one stands out.
                            double best = 1.0;
                            // Depth runs inwards: when the first differing pixel from the right is
                            // at column 13, columns 13, 12 and 11 are looked at. The clamp keeps
                            // this inside the image.
                            for (int depth = 0; depth < 3; ++depth)
                                best = std::max(
                                    best,
                                    contrast(shot.pixel(std::clamp(at + depth * step, 0, 15), y),
                                             menuGround));
                            if (best >= 3.0)
                                ++visible;
                            break;
                        }
                }
            // Nine tenths in whole numbers: with 30 edges, 27 must stand out.
            EXPECT_GE(visible * 10, edges * 9)
                << name << " picture " << index << ": " << visible << " of " << edges;
        }
    }
    // The palette belongs to the whole process, so the next test must get the old one back.
    QApplication::setPalette(previous);
}
