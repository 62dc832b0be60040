#include "app/notify/DesktopNotifications.h"

#include "core/ZarnLog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kActionKey = QStringLiteral("default-action");
// The service decides how long a notification stays.
constexpr int kServerDefaultTimeout = -1;
constexpr int kCallTimeoutMs = 2000;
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
    if (!bus.isConnected())
        return;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
}

bool DesktopNotifications::Available() const
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kService);
    return registered.isValid() && registered.value();
}

bool DesktopNotifications::Notify(const QString &key, const QString &summary, const QString &body,
                                  const QString &actionText)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QStringList actions = actionText.isEmpty() ? QStringList() : QStringList{kActionKey, actionText};
    call << QStringLiteral("ZarnVirtualUSB") << idOfKey.value(key, 0u) << QString() << summary << body << actions
         << QVariantMap() << kServerDefaultTimeout;
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        ZINFO() << "Notification not shown:" << reply.error().message();
        return false;
    }
    idOfKey.insert(key, reply.value());
    return true;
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
