// A notification service that takes its time: it owns org.freedesktop.Notifications on the
// session bus and answers each Notify after ZARN_SLOW_NOTIFY_MS milliseconds, or never when
// that is negative, as a hung desktop service does. Notifications are numbered from 1.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class SlowService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit SlowService(int delay) : delayMs(delay) {}

public Q_SLOTS:
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &, const QStringList &,
                const QVariantMap &, int)
    {
        setDelayedReply(true);
        const QDBusMessage reply = message().createReply(++lastId);
        if (delayMs >= 0)
            QTimer::singleShot(delayMs, this, [reply] { QDBusConnection::sessionBus().send(reply); });
        return 0;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }

private:
    int delayMs;
    uint lastId = 0;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool isNumber = false;
    const int delayMs = qEnvironmentVariableIntValue("ZARN_SLOW_NOTIFY_MS", &isNumber);
    SlowService service(isNumber ? delayMs : -1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "slow_notification_service: cannot own the name\n");
        return 1;
    }
    return app.exec();
}

#include "slow_notification_service.moc"
