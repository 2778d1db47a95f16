#pragma once
// A private session bus and mock services on it, each a process of the caller's own, stopped
// by its process id. The mocks' templates are in tests/support/mocks.
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace quenmark::testing {

// Qt keeps one session bus connection for the process: one private bus serves every test
// that runs in it, started before anything asks for the bus.
class PrivateBus {
public:
    static const PrivateBus& instance() {
        static const PrivateBus bus;
        return bus;
    }
    bool running() const { return !address_.isEmpty(); }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() {
        daemon_.kill(); // by its process id
        daemon_.waitForFinished();
    }

private:
    PrivateBus() {
        // A session bus that starts no service of the machine's own: no desktop portal or
        // screen saver installed here answers in a mock's place.
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        file.close();
        // Its complaints in the test's output, never filling a pipe that nobody reads.
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000))
            return;
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }

    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

// A mock service from a template in tests/support/mocks, logging each call it receives.
class MockService {
public:
    MockService(const char* templateName, const char* busName) : busName_(busName) {
        const QString mocks = QStringLiteral(QUENMARK_MOCKS_DIR);
        // NOTE: Debian's python3 has python3-dbusmock; a python3 earlier on PATH may not.
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
             QStringLiteral("--template"),
             mocks + QLatin1Char('/') + QLatin1String(templateName) + QStringLiteral(".py"),
             QStringLiteral("--logfile"), log_});
        serving_ =
            process_.waitForStarted() &&
            QTest::qWaitFor(
                [this] {
                    return QDBusConnection::sessionBus().interface()->isServiceRegistered(busName_);
                },
                20000);
    }
    MockService(const MockService&) = delete;
    MockService& operator=(const MockService&) = delete;
    ~MockService() {
        process_.kill();
        process_.waitForFinished();
    }

    bool serving() const { return serving_; }

    // The calls so far, one line each without its time: the method and its arguments, and
    // the template's own notes (the cookie or request it handed out).
    QStringList calls() const {
        QFile file(log_);
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                lines << QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        }
        return lines;
    }

    // Waits until the calls end with this line.
    bool awaitLast(const QString& line) const {
        return QTest::qWaitFor([&] { return !calls().isEmpty() && calls().last() == line; }, 10000);
    }

private:
    QString busName_;
    QTemporaryDir dir_;
    QString log_ = dir_.filePath(QStringLiteral("calls.log"));
    QProcess process_;
    bool serving_ = false;
};

// A call of the test's own after everything the program sent: messages of one connection
// arrive in order, so once the mock logs this, nothing sent before it is still on its way.
inline void sendMarker() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"));
    call << 0u;
    QDBusConnection::sessionBus().asyncCall(call);
}
inline const QString kMarker = QStringLiteral("UnInhibit 0");

} // namespace quenmark::testing
