// The desktop is asked to keep the screen awake while flash mode runs, and the request is
// withdrawn however flash mode stops. Mock services on a private session bus, which the
// test starts and stops by process id, log the calls they receive.
#include "ScreenAwake.h"

#include "BuildSettings.h"
#include "CommandSet.h"
#include "testing/MockBus.h"
#include "testing/WindowTest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <gtest/gtest.h>

using quenmark::testing::kMarker;
using quenmark::testing::MockService;
using quenmark::testing::PrivateBus;
using quenmark::testing::sendMarker;
using quenmark::ui::Command;
using quenmark::ui::ScreenAwake;
using quenmark::ui::TForm1;
using quenmark::ui::testing::WindowTest;

// Failures show the calls as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kInhibit = QStringLiteral("Inhibit \"%1\" \"Reading in flash mode\"")
                             .arg(QLatin1String(quenmark::ui::build::kAppId));

class ScreenAwakeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(PrivateBus::instance().running()) << "dbus-daemon did not start";
    }

    std::unique_ptr<TForm1> flashingForm() {
        auto form = newForm();
        dialogs.lineAnswers.push_back(std::string("31"));
        form->commands().action(Command::Flash1)->trigger();
        EXPECT_TRUE(form->reader().flashOn());
        return form;
    }
};

// Each way the program leaves flash mode, with the window open or gone.
struct StopWay {
    const char* name;
    std::function<void(std::unique_ptr<TForm1>&, quenmark::ui::testing::FakeDialogs&)> stop;
};

void trigger(TForm1& form, Command command) {
    form.commands().action(command)->trigger();
}
void press(TForm1& form, Qt::Key key) {
    quenmark::ui::testing::pressKey(form, key);
}

const StopWay kStopWays[] = {
    {"the Page Up key", [](auto& form, auto&) { press(*form, Qt::Key_PageUp); }},
    {"the N key", [](auto& form, auto&) { press(*form, Qt::Key_N); }},
    {"the Flash command", [](auto& form, auto&) { trigger(*form, Command::Flash1); }},
    {"the Random command", [](auto& form, auto&) { trigger(*form, Command::Random1); }},
    {"the Select Verse dialog",
     [](auto& form, auto& dialogs) {
         dialogs.lineAnswers.push_back(std::string("II,5"));
         trigger(*form, Command::Selected1);
     }},
    {"the text colour dialog",
     [](auto& form, auto& dialogs) {
         dialogs.colorAnswers.push_back(std::nullopt);
         trigger(*form, Command::Text1);
     }},
    {"closing the window",
     [](auto& form, auto&) {
         form->close();
         form.reset();
     }},
};

TEST_F(ScreenAwakeTest, FlashModeAsksAndEachWayOfStoppingGivesTheSameCookieBack) {
    const MockService screenSaver("screensaver", "org.freedesktop.ScreenSaver");
    ASSERT_TRUE(screenSaver.serving());
    int cookie = 7001;
    for (const StopWay& way : kStopWays) {
        SCOPED_TRACE(way.name);
        auto form = flashingForm();
        const QString granted = QStringLiteral("cookie %1").arg(cookie);
        ASSERT_TRUE(screenSaver.awaitLast(granted))
            << screenSaver.calls().join(u'\n').toStdString();
        // Keys and commands that leave flash mode on leave the request alone.
        press(*form, Qt::Key_Space);
        trigger(*form, Command::All1);
        way.stop(form, dialogs);
        if (form) {
            EXPECT_FALSE(form->reader().flashOn());
        }
        // The mock may have answered before the window took the answer in: then the cookie
        // goes back when it does.
        const QString givenBack = QStringLiteral("UnInhibit %1").arg(cookie);
        ASSERT_TRUE(screenSaver.awaitLast(givenBack))
            << screenSaver.calls().join(u'\n').toStdString();
        sendMarker();
        ASSERT_TRUE(screenSaver.awaitLast(kMarker));
        const QStringList calls = screenSaver.calls();
        const QStringList expected{kInhibit, granted, givenBack, kMarker};
        EXPECT_EQ(calls.mid(calls.size() - expected.size()), expected)
            << calls.join(u'\n').toStdString();
        ++cookie;
    }
    EXPECT_EQ(screenSaver.calls().size(), 4 * std::size(kStopWays));
}

TEST_F(ScreenAwakeTest, NoCallWhenFlashModeIsNeverUsed) {
    const MockService screenSaver("screensaver", "org.freedesktop.ScreenSaver");
    ASSERT_TRUE(screenSaver.serving());
    {
        auto form = newForm();
        trigger(*form, Command::Next1);
        trigger(*form, Command::All1);
        press(*form, Qt::Key_Space);
        form->close();
    }
    sendMarker();
    ASSERT_TRUE(screenSaver.awaitLast(kMarker));
    EXPECT_EQ(screenSaver.calls(), QStringList{kMarker});
}

// Flash mode stops, or the window goes, before the desktop has answered: the cookie is given
// back when the answer comes.
TEST_F(ScreenAwakeTest, AStopBeforeTheAnswerGivesTheCookieBackWhenItComes) {
    const MockService screenSaver("screensaver", "org.freedesktop.ScreenSaver");
    ASSERT_TRUE(screenSaver.serving());
    int cookie = 7001;
    for (const StopWay& way : {kStopWays[2], kStopWays[6]}) {
        SCOPED_TRACE(way.name);
        auto form = flashingForm();
        way.stop(form, dialogs); // no event is handled in between
        const QStringList expected{kInhibit, QStringLiteral("cookie %1").arg(cookie),
                                   QStringLiteral("UnInhibit %1").arg(cookie)};
        ASSERT_TRUE(screenSaver.awaitLast(expected.last()))
            << screenSaver.calls().join(u'\n').toStdString();
        EXPECT_EQ(screenSaver.calls().mid(screenSaver.calls().size() - 3), expected);
        ++cookie;
    }
}

// On, off and on again while the first answer is on its way: one request, kept.
TEST_F(ScreenAwakeTest, OnOffOnBeforeTheAnswerKeepsOneRequest) {
    const MockService screenSaver("screensaver", "org.freedesktop.ScreenSaver");
    ASSERT_TRUE(screenSaver.serving());
    {
        ScreenAwake awake(QStringLiteral("test"), QStringLiteral("why"));
        awake.keep(true);
        awake.keep(false);
        awake.keep(true);
        ASSERT_TRUE(screenSaver.awaitLast(QStringLiteral("cookie 7001")));
        sendMarker();
        ASSERT_TRUE(screenSaver.awaitLast(kMarker));
        awake.keep(false);
        ASSERT_TRUE(screenSaver.awaitLast(QStringLiteral("UnInhibit 7001")));
        awake.keep(false);
        awake.keep(true);
        ASSERT_TRUE(screenSaver.awaitLast(QStringLiteral("cookie 7002")));
    } // gone: gives back what it holds
    ASSERT_TRUE(screenSaver.awaitLast(QStringLiteral("UnInhibit 7002")));
    EXPECT_EQ(screenSaver.calls(),
              (QStringList{QStringLiteral("Inhibit \"test\" \"why\""),
                           QStringLiteral("cookie 7001"), kMarker, QStringLiteral("UnInhibit 7001"),
                           QStringLiteral("Inhibit \"test\" \"why\""),
                           QStringLiteral("cookie 7002"), QStringLiteral("UnInhibit 7002")}));
}

// Without the ScreenSaver service (a sandbox, a Wayland session) the portal is asked.
TEST_F(ScreenAwakeTest, ThePortalWhereNoScreenSaverServiceAnswers) {
    const MockService portal("portal", "org.freedesktop.portal.Desktop");
    ASSERT_TRUE(portal.serving());
    for (const StopWay& way : {kStopWays[0], kStopWays[6]}) {
        SCOPED_TRACE(way.name);
        auto form = flashingForm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal.calls().size() % 4 == 2; }, 10000));
        const QString request = portal.calls().last();
        ASSERT_TRUE(request.startsWith(QStringLiteral("request /"))) << request.toStdString();
        way.stop(form, dialogs);
        const QString closed = QStringLiteral("closed ") + request.mid(8);
        ASSERT_TRUE(portal.awaitLast(closed)) << portal.calls().join(u'\n').toStdString();
        const QStringList calls = portal.calls();
        EXPECT_EQ(
            calls.mid(calls.size() - 4),
            (QStringList{QStringLiteral("Inhibit \"\" 8 {\"reason\": \"Reading in flash mode\"}"),
                         request, QStringLiteral("Close"), closed}));
    }
}

// A bus with neither service: flash mode runs as before, and nothing is shown.
TEST_F(ScreenAwakeTest, FlashModeRunsWhereNoServiceAnswers) {
    auto form = newForm();
    dialogs.lineAnswers.push_back(std::string("1"));
    trigger(*form, Command::Flash1);
    const auto before = form->reader().position();
    // The first tick comes after the timer's first 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->reader().position() != before; }, 10000));
    const auto second = form->reader().position();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->reader().position() != second; }, 10000));
    press(*form, Qt::Key_PageUp);
    EXPECT_FALSE(form->reader().flashOn());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.plainMessages.empty());
}

} // namespace
