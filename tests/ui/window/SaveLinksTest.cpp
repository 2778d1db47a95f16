// Save through a name that is a link: followed only where no other user could have put the
// link, else refused with nothing written anywhere.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "Unit1.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::ui {
namespace {

using testing::WindowTest;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class SaveLinksTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = newForm();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<TForm1> form;
};

TEST_F(SaveLinksTest, ALinkIsFollowedOnlyWhereNoOtherUserCouldHavePutIt) {
    const QByteArray victimsOwn("the user's own file");
    const struct {
        const char* folder;
        mode_t mode;
        bool link;     // the name is a link to ../victim in that folder
        bool followed; // else refused
    } cases[] = {
        {"sticky", 01777, true, false},     // planted in a drop folder, as /tmp
        {"open", 0777, true, false},        // a folder anyone may write
        {"mine", 0755, true, true},         // the user's own link in the user's folder
        {"sticky-new", 01777, false, true}, // a plain new file in a drop folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString base = dir.filePath(QString::fromUtf8(c.folder));
        const QString saveFolder = base + QStringLiteral("/in");
        ASSERT_TRUE(QDir().mkpath(saveFolder));
        ASSERT_EQ(::chmod(QFile::encodeName(saveFolder).constData(), c.mode), 0);
        const QString victim = base + QStringLiteral("/victim");
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(victimsOwn);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        const QString name = saveFolder + QStringLiteral("/book.txt");
        if (c.link) {
            ASSERT_TRUE(QFile::link(QStringLiteral("../victim"), name));
            // Another user's link, where root can make one.
            if (::geteuid() == 0 && !c.followed) {
                ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), 54321, 54321), 0);
            }
        }
        dialogs.errors.clear();
        dialogs.plainMessages.clear();
        dialogs.saveAnswers.push_back(name);
        form->commands().action(Command::Save1)->trigger();

        const QByteArray book = form->display().toRtf();
        if (c.followed) {
            EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();
            EXPECT_EQ(contents(c.link ? victim : name), book);
        } else {
            EXPECT_EQ(dialogs.errors, std::vector<QString>{"Cannot create file " + name + "."});
            EXPECT_TRUE(dialogs.plainMessages.empty());
        }
        if (c.link) {
            EXPECT_EQ(QFile::symLinkTarget(name), victim);
        }
        if (!c.followed || !c.link) {
            EXPECT_EQ(contents(victim), victimsOwn);
        }
        // No temporary file left anywhere, and none ever made beside the link's target.
        EXPECT_EQ(
            QDir(saveFolder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("book.txt")});
        EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("in"), QStringLiteral("victim")}));
    }
}

} // namespace
} // namespace quenmark::ui
