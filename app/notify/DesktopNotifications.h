#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus).
// A notification may offer one action; choosing it is reported with the key it was
// shown for. Nothing here waits for the bus: whether the service runs is asked once and
// then followed by its owner changes, and each notification is an asynchronous call, so
// a slow or hung service never stops the window's thread.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QDBusPendingCallWatcher;

class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(QDBusConnection bus = SessionBusIfAny(), QObject *parent = nullptr);

    // The session bus when the session names one; never a bus started on demand (without
    // an address, connecting would try to launch one, which may take long or hang).
    static QDBusConnection SessionBusIfAny();

    // Shows a notification; an empty actionText offers no action. Replaces the earlier
    // notification shown for the same key. Returns at once; notShown runs (at once or
    // later) when no service runs, or the service refused it or did not answer in time.
    void Notify(const QString &key, const QString &summary, const QString &body, const QString &actionText,
                std::function<void()> notShown);

Q_SIGNALS:
    void ActionChosen(const QString &key);

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString &actionKey);
    void OnClosed(uint id, uint reason);

private:
    enum class Service { Unknown, Running, Missing };
    struct Waiting
    {
        QString key;
        QString summary;
        QString body;
        QString actionText;
        std::function<void()> notShown;
    };

    void ServiceOwnerChanged(const QString &newOwner);
    void ServiceCheckAnswered(QDBusPendingCallWatcher *call);
    void Send(Waiting notification);

    QDBusConnection bus;
    QDBusServiceWatcher ownerWatch;
    Service service = Service::Unknown;
    // Notifications that came before the first answer about the service.
    std::vector<Waiting> waitingForCheck;
    QHash<QString, uint> idOfKey;
};
