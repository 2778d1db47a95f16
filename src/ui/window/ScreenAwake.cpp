#include "ScreenAwake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace quenmark::ui {

namespace {

// The freedesktop idle inhibition service: Inhibit(application, reason) -> cookie,
// UnInhibit(cookie).
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// The desktop portal: Inhibit(window, flags, options) -> a request, closed to withdraw.
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr unsigned kPortalIdleFlag = 8;

QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

} // namespace

ScreenAwake::ScreenAwake(QString application, QString reason, QObject* parent)
    : QObject(parent), application_(std::move(application)), reason_(std::move(reason)) {}

ScreenAwake::~ScreenAwake() {
    if (held_)
        withdraw(*held_);
}

void ScreenAwake::keep(bool on) {
    wanted_ = on;
    if (asking_)
        return; // the answer decides
    if (on && !held_) {
        // NOTE: without a session bus (none, or "disabled:") Qt's connection is not connected.
        if (bus().isConnected())
            ask(Service::ScreenSaver);
    } else if (!on && held_) {
        withdraw(*held_);
        held_.reset();
    }
}

void ScreenAwake::ask(Service service) {
    QDBusMessage call;
    if (service == Service::ScreenSaver) {
        call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                              kScreenSaverInterface, QStringLiteral("Inhibit"));
        call << application_ << reason_;
    } else {
        call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface,
                                              QStringLiteral("Inhibit"));
        // No window identifier: the portal then asks for no parent window.
        call << QString() << kPortalIdleFlag << QVariantMap{{QStringLiteral("reason"), reason_}};
    }
    asking_ = true;
    // Not a child: should this object go first, the answer still arrives, and what it grants
    // is withdrawn at once.
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call));
    QPointer<ScreenAwake> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [self, watcher, service] {
        watcher->deleteLater();
        const std::optional<Grant> grant = grantIn(service, *watcher);
        if (self)
            self->answered(service, grant);
        else if (grant)
            withdraw(*grant);
    });
}

std::optional<ScreenAwake::Grant> ScreenAwake::grantIn(Service service,
                                                       const QDBusPendingCallWatcher& reply) {
    if (service == Service::ScreenSaver) {
        const QDBusPendingReply<unsigned> cookie = reply;
        if (cookie.isValid())
            return Grant{cookie.value(), std::nullopt};
    } else {
        const QDBusPendingReply<QDBusObjectPath> request = reply;
        if (request.isValid())
            return Grant{std::nullopt, request.value()};
    }
    return std::nullopt;
}

void ScreenAwake::answered(Service service, const std::optional<Grant>& grant) {
    asking_ = false;
    if (grant) {
        held_ = grant;
        if (!wanted_)
            keep(false); // stopped while the request was on its way
    } else if (service == Service::ScreenSaver && wanted_) {
        ask(Service::Portal);
    }
    // Neither answers: the screen goes its own way, as before.
}

void ScreenAwake::withdraw(const Grant& grant) {
    if (grant.cookie) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                           kScreenSaverInterface, QStringLiteral("UnInhibit"));
        call << *grant.cookie;
        bus().asyncCall(call);
    }
    if (grant.request) {
        bus().asyncCall(QDBusMessage::createMethodCall(kPortalService, grant.request->path(),
                                                       kPortalRequestInterface,
                                                       QStringLiteral("Close")));
    }
}

} // namespace quenmark::ui
