#include "app/notify/DesktopNotifications.h"

#include "core/ZarnLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kActionKey = QStringLiteral("default-action");
// The service decides how long a notification stays.
constexpr int kServerDefaultTimeout = -1;
// A service that has not taken a notification by then is taken for hung: the user is told
// another way. Well above what a busy desktop needs.
constexpr int kCallTimeoutMs = 4000;
} // namespace

QDBusConnection DesktopNotifications::SessionBusIfAny()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QDBusConnection(QStringLiteral("zarn-no-session-bus")); // not connected
    return QDBusConnection::sessionBus();
}

DesktopNotifications::DesktopNotifications(QDBusConnection connection, QObject *parent)
    : QObject(parent), bus(std::move(connection))
{
    if (!bus.isConnected()) {
        service = Service::Missing;
        return;
    }
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
    // Follows the service coming and going (NameOwnerChanged), so no notification asks again.
    ownerWatch.setConnection(bus);
    ownerWatch.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    ownerWatch.addWatchedService(kService);
    connect(&ownerWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) { ServiceOwnerChanged(newOwner); });
    // Asks the bus itself: a call to the service's name could start one the desktop did not.
    QDBusMessage check = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("/org/freedesktop/DBus"),
                                                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    check << kService;
    auto *call = new QDBusPendingCallWatcher(bus.asyncCall(check, kCallTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopNotifications::ServiceCheckAnswered);
}

void DesktopNotifications::ServiceOwnerChanged(const QString &newOwner)
{
    service = newOwner.isEmpty() ? Service::Missing : Service::Running;
    // Notifications already shown went with the old owner.
    idOfKey.clear();
    std::vector<Waiting> waiting;
    waiting.swap(waitingForCheck);
    for (Waiting &notification : waiting)
        Send(std::move(notification));
}

void DesktopNotifications::ServiceCheckAnswered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // An owner change seen meanwhile is newer news.
    if (service != Service::Unknown)
        return;
    const QDBusPendingReply<bool> reply = *call;
    ServiceOwnerChanged(reply.isValid() && reply.value() ? QStringLiteral("owner") : QString());
}

void DesktopNotifications::Notify(const QString &key, const QString &summary, const QString &body,
                                  const QString &actionText, std::function<void()> notShown)
{
    Waiting notification{key, summary, body, actionText, std::move(notShown)};
    if (service == Service::Unknown)
        waitingForCheck.push_back(std::move(notification));
    else
        Send(std::move(notification));
}

void DesktopNotifications::Send(Waiting notification)
{
    if (service != Service::Running) {
        notification.notShown();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QStringList actions =
        notification.actionText.isEmpty() ? QStringList() : QStringList{kActionKey, notification.actionText};
    call << QStringLiteral("ZarnVirtualUSB") << idOfKey.value(notification.key, 0u) << QString()
         << notification.summary << notification.body << actions << QVariantMap() << kServerDefaultTimeout;
    auto *pending = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, key = notification.key, notShown = std::move(notification.notShown)](QDBusPendingCallWatcher *done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    ZINFO() << "Notification not shown:" << reply.error().message();
                    notShown();
                    return;
                }
                idOfKey.insert(key, reply.value());
            });
}

void DesktopNotifications::OnActionInvoked(uint id, const QString &actionKey)
{
    const QString key = idOfKey.key(id);
    if (!key.isEmpty() && actionKey == kActionKey)
        Q_EMIT ActionChosen(key);
}

void DesktopNotifications::OnClosed(uint id, uint)
{
    const QString key = idOfKey.key(id);
    if (!key.isEmpty())
        idOfKey.remove(key);
}
