// Run by tst_SecretStoreWaits inside a secret store of its own (scripts/with-secret-store.sh,
// no display, so an unlock prompt cannot be shown and counts as dismissed): a real window
// whose stored passwords the store keeps, while the store cannot give them.
//   secret_store_waits_probe locked <data folder>
//     The keyring is locked before the window starts: 127.0.0.5 has its secret there,
//     127.0.0.6 a reference to a secret the store does not hold, 127.0.0.7 no password.
//     Prints "LOCKED" rows, unlocks the keyring, prints "UNLOCKED" rows.
//   secret_store_waits_probe hung <data folder>
//     Four servers, 127.0.0.5 to 127.0.0.8, have their secrets in the store, which is
//     stopped (SIGSTOP) before the window starts. Prints "STARTED ms=<time the window
//     took to start>", the "HUNG" rows, lets the store go on, prints "ANSWERED" rows.
//   secret_store_waits_probe close <data folder>
//     As hung, but the window is closed and destroyed while the store is still stopped:
//     prints "CLOSED ms=<time that took>" after the "HUNG" rows.
// A row: "<phase> <ip> state=<state> requests=<datagrams its server received> text=<row text>";
// then every box shown, one a line, after "BOXES".

#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "devices/DeviceTableView.h"
#include "settings/PasswordCodec.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
// What scripts/with-secret-store.sh unlocks the keyring with.
const QByteArray kKeyringPassword = "zarn-test-keyring";

// The Secret Service's secret: session, parameters, value, content type.
struct Secret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Secret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Secret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Secret)

namespace {

QDBusMessage Call(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kServicePath, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

QString DefaultCollection()
{
    const QDBusMessage reply =
        Call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"), {QStringLiteral("default")});
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

bool Lock(const QString &collection)
{
    const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                                    {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(collection)})});
    return reply.type() == QDBusMessage::ReplyMessage;
}

// As the desktop's login does: gnome-keyring's own call, with the keyring's password
// in a plain session, and no prompt.
bool Unlock(const QString &collection)
{
    const QDBusMessage session = Call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
                                      {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (session.type() != QDBusMessage::ReplyMessage)
        return false;
    const Secret secret{session.arguments().value(1).value<QDBusObjectPath>(), QByteArray(), kKeyringPassword,
                        QStringLiteral("text/plain")};
    const QDBusMessage reply =
        Call(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
             QStringLiteral("UnlockWithMasterPassword"),
             {QVariant::fromValue(QDBusObjectPath(collection)), QVariant::fromValue(secret)});
    return reply.type() == QDBusMessage::ReplyMessage;
}

QByteArray ServerGroup(const QString &ip, const QByteArray &passwordLine)
{
    return "[" + ip.toLatin1() + "]\nuserName=admin\n" + passwordLine + "device=PS-" + ip.section(QLatin1Char('.'), 3).toLatin1()
        + "\nip=" + ip.toLatin1() + "\ntime=500\n";
}

QByteArray ProtectedLine(const QString &password, const QString &ip)
{
    const std::optional<QString> stored = ProtectPassword(password, ip);
    return stored ? "password=" + stored->toUtf8() + "\n" : QByteArray();
}

QString Account(const QString &ip, const QString &password)
{
    return QStringLiteral(R"({"Address": "%1", "Accounts": {"admin": "%2"}})").arg(ip, password);
}

class Probe
{
public:
    explicit Probe(const QString &dataDirectory) : dataDir(dataDirectory) {}

    // The window, started as the program starts it, then its servers.
    void Create() { window = std::make_unique<WindowFixture>(QStringLiteral("127.0.0.1"), dataDir); }
    bool Start(const QStringList &servers)
    {
        if (!window)
            Create();
        const QString error = window->StartServers("[" + servers.join(QLatin1Char(',')).toUtf8() + "]");
        if (!error.isEmpty())
            std::printf("ERROR %s\n", error.toUtf8().constData());
        return error.isEmpty();
    }

    WindowFixture &Window() { return *window; }

    const DeviceInfo *Record(const QString &ip) { return window->Window().Registry().find(ip); }

    void Report(const char *phase, const QString &ip)
    {
        const QByteArray log = window->Servers().StandardError();
        int requests = 0;
        for (int action = 2; action <= 6; ++action)
            requests += LoggedRequests(log, ip, action);
        DeviceTableView &table = window->Window().Table();
        const DeviceInfo *record = Record(ip);
        const QLabel *label = table.StateLabelAt(table.RowOfIp(ip));
        std::printf("%s %s state=%d requests=%d text=%s\n", phase, ip.toLatin1().constData(),
                    record ? int(record->state) : -1, requests,
                    label && !label->isHidden() ? label->text().toUtf8().constData() : "");
    }

    bool AllFree(const QStringList &ips)
    {
        return QTest::qWaitFor(
            [&] {
                for (const QString &ip : ips) {
                    const DeviceInfo *record = Record(ip);
                    if (!record || record->state != Free)
                        return false;
                }
                return true;
            },
            30000);
    }

private:
    QString dataDir;
    std::unique_ptr<WindowFixture> window;
};

int Locked(const QString &dataDir)
{
    const QString kept = QStringLiteral("127.0.0.5");
    const QString lost = QStringLiteral("127.0.0.6");
    const QString none = QStringLiteral("127.0.0.7");
    const QString password = QStringLiteral("Locked-Secret-5");
    const QByteArray lostLine = ProtectedLine(QStringLiteral("gone"), lost);
    if (!ForgetPassword(lost))
        return 1;
    if (!WriteConfigFile(dataDir, ServerGroup(kept, ProtectedLine(password, kept)) + ServerGroup(lost, lostLine)
                                      + ServerGroup(none, QByteArray())))
        return 1;
    const QString collection = DefaultCollection();
    if (collection.isEmpty() || !Lock(collection))
        return 1;

    Probe probe(dataDir);
    if (!probe.Start({Account(kept, password), Account(lost, DefaultDevicePassword()),
                      Account(none, DefaultDevicePassword())}))
        return 1;
    // Three poll cycles and more.
    QTest::qWait(6500);
    for (const QString &ip : {kept, lost, none})
        probe.Report("LOCKED", ip);
    if (!Unlock(collection))
        return 1;
    static_cast<void>(probe.AllFree({kept, lost}));
    for (const QString &ip : {kept, lost})
        probe.Report("UNLOCKED", ip);
    return 0;
}

int Hung(const QString &dataDir, bool bCloseWhileHung)
{
    const QStringList ips{QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.6"), QStringLiteral("127.0.0.7"),
                          QStringLiteral("127.0.0.8")};
    QByteArray config;
    QStringList accounts;
    for (const QString &ip : ips) {
        const QString password = QStringLiteral("Hung-Secret-") + ip.section(QLatin1Char('.'), 3);
        config += ServerGroup(ip, ProtectedLine(password, ip));
        accounts << Account(ip, password);
    }
    if (!WriteConfigFile(dataDir, config))
        return 1;
    const uint pid = QDBusConnection::sessionBus().interface()->servicePid(kService);
    if (pid == 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        return 1;
    // The store goes on whatever happens here, so its session can end.
    struct Resume
    {
        uint pid;
        ~Resume() { ::kill(pid_t(pid), SIGCONT); }
    } resume{pid};

    Probe probe(dataDir);
    QElapsedTimer started;
    started.start();
    probe.Create();
    std::printf("STARTED ms=%lld\n", static_cast<long long>(started.elapsed()));
    if (!probe.Start(accounts))
        return 1;
    QTest::qWait(4500);
    for (const QString &ip : ips)
        probe.Report("HUNG", ip);
    if (bCloseWhileHung) {
        QElapsedTimer closing;
        closing.start();
        probe.Window().Window().close();
        probe.Window().DestroyWindow();
        std::printf("CLOSED ms=%lld\n", static_cast<long long>(closing.elapsed()));
        return 0;
    }
    ::kill(pid_t(pid), SIGCONT);
    static_cast<void>(probe.AllFree(ips));
    for (const QString &ip : ips)
        probe.Report("ANSWERED", ip);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    qDBusRegisterMetaType<Secret>();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString dataDir = QString::fromLocal8Bit(argv[2]);
    ModalBoxCloser closer;
    int status = 2;
    if (mode == QLatin1String("locked"))
        status = Locked(dataDir);
    else if (mode == QLatin1String("hung") || mode == QLatin1String("close"))
        status = Hung(dataDir, mode == QLatin1String("close"));
    std::printf("BOXES\n");
    for (const QString &text : closer.Texts())
        std::printf("%s\n", text.toUtf8().constData());
    return status;
}
