#pragma once
// Asks the desktop to keep the screen awake (no blanking, no screensaver) while held, on the
// session bus: the ScreenSaver service where one is served, else the desktop portal. Every
// call is asynchronous; without a bus or a service nothing happens and nothing is shown.
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <optional>

class QDBusPendingCallWatcher;

namespace quenmark::ui {

class ScreenAwake : public QObject {
    Q_OBJECT
public:
    // The program's name for the desktop (its desktop entry's) and the reason it gives; the
    // portal, which knows the caller, takes the reason alone.
    ScreenAwake(QString application, QString reason, QObject* parent = nullptr);
    ~ScreenAwake() override; // withdraws a request it holds

    // On: ask (once); off: withdraw, now or as soon as a pending request is granted.
    void keep(bool on);

private:
    // What the desktop has granted, and how to give it back.
    struct Grant {
        std::optional<unsigned> cookie;         // the ScreenSaver service's
        std::optional<QDBusObjectPath> request; // the portal's
    };

    enum class Service { ScreenSaver, Portal };

    void ask(Service service);
    void answered(Service service, const std::optional<Grant>& grant);
    static std::optional<Grant> grantIn(Service service, const QDBusPendingCallWatcher& reply);
    static void withdraw(const Grant& grant);

    QString application_;
    QString reason_;
    bool wanted_ = false;
    bool asking_ = false; // a request is on its way
    std::optional<Grant> held_;
};

} // namespace quenmark::ui
