#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus).
// A notification may offer one action; choosing it is reported with the key it was
// shown for.

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(QDBusConnection bus = SessionBusIfAny(), QObject *parent = nullptr);

    // The session bus when the session names one; never a bus started on demand (without
    // an address, connecting would try to launch one, which may take long or hang).
    static QDBusConnection SessionBusIfAny();

    // True when a notification service runs on the bus.
    bool Available() const;
    // Shows a notification; an empty actionText offers no action. Replaces the earlier
    // notification shown for the same key. False when the service did not take it.
    bool Notify(const QString &key, const QString &summary, const QString &body, const QString &actionText = QString());

Q_SIGNALS:
    void ActionChosen(const QString &key);

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString &actionKey);
    void OnClosed(uint id, uint reason);

private:
    QDBusConnection bus;
    QHash<QString, uint> idOfKey;
};
