/*
 * Runs a separate cupsd out of a temporary folder and drives it with the CUPS client programs.
 * Start has a script fill the folder, points CUPS_SERVER at the folder's socket, launches the
 * daemon and polls until it answers. Stop ends the daemon but leaves folder and variable alone, so
 * a later Start works on the same folder. Client hands each program the socket address and folds
 * exit code and output into a Run; PrintMany talks to the socket through libcups instead. The
 * destructor puts the earlier CUPS_SERVER back.
 */
#include "tests/printing/PrivateCupsd.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>

namespace {

// Applies separately to the launch, the polling and each of the two waits in Stop, so a stubborn
// cupsd can hold Stop for up to 30 seconds.
constexpr int kStartTimeoutMs = 15000;
constexpr int kClientTimeoutMs = 15000;

bool WriteText(const QString &strPath, const QString &strText)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(strText.toUtf8()) == strText.toUtf8().size();
}

} // namespace

PrivateCupsd::PrivateCupsd()
{
    // qgetenv gives an empty value for an unset variable and for an empty one, so this flag
    // decides whether the destructor restores or unsets it.
    hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    previousServer = qgetenv("CUPS_SERVER");
    cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PrivateCupsd::~PrivateCupsd()
{
    Stop();
    if (hadServer)
        qputenv("CUPS_SERVER", previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

void PrivateCupsd::SetDevices(const QString &strControlSocket, const QString &strComputerIp)
{
    controlSocket = strControlSocket;
    computerIp = strComputerIp;
}

QString PrivateCupsd::Socket() const
{
    return Path(QStringLiteral("cups.sock"));
}

// The scheduler's own folders, as the demo makes them too.
QString PrivateCupsd::WriteFiles()
{
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    QProcess files;
    files.setProcessChannelMode(QProcess::MergedChannels);
    files.start(QStringLiteral("bash"), {QStringLiteral(ZARN_PRIVATE_CUPSD_FILES), dir.path(), controlSocket, computerIp});
    if (!files.waitForFinished(kClientTimeoutMs) || files.exitStatus() != QProcess::NormalExit || files.exitCode() != 0)
        return QStringLiteral("cannot write the scheduler's folder: ") + QString::fromLocal8Bit(files.readAll());
    return QString();
}

bool PrivateCupsd::Answers() const
{
    const Run run = Client(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    // The text is checked besides the exit code: "scheduler is not running" does not contain "is
    // running".
    return run.ok && run.output.contains(QStringLiteral("is running"));
}

QString PrivateCupsd::Start()
{
    const QString error = WriteFiles();
    if (!error.isEmpty())
        return error;
    // For libcups calls made in this process; Client sets the variable for its children itself.
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    // -f keeps cupsd in the foreground, so the QProcess stays tied to the daemon and Stop and Pid
    // reach it.
    cupsd.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), Path(QStringLiteral("etc/cupsd.conf")),
                                          QStringLiteral("-s"), Path(QStringLiteral("etc/cups-files.conf"))});
    if (!cupsd.waitForStarted(kStartTimeoutMs))
        return QStringLiteral("cupsd does not start: %1").arg(cupsd.errorString());
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // A started process may not be listening yet. The deadline is looked at only after a failed
    // probe, so a slow lpstat can stretch the wait past it.
    while (!Answers()) {
        if (cupsd.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("cupsd does not answer on %1").arg(Socket());
        QThread::msleep(50);
    }
    return QString();
}

void PrivateCupsd::Stop()
{
    if (cupsd.state() == QProcess::NotRunning)
        return;
    cupsd.terminate();
    if (!cupsd.waitForFinished(kStartTimeoutMs)) {
        cupsd.kill();
        cupsd.waitForFinished(kStartTimeoutMs);
    }
}

PrivateCupsd::Run PrivateCupsd::Client(const QString &strProgram, const QStringList &arguments, const QByteArray &input) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), Socket());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, arguments);
    if (!process.waitForStarted(kClientTimeoutMs))
        return {false, QStringLiteral("%1 does not start").arg(strProgram)};
    if (!input.isEmpty())
        process.write(input);
    // Marks the end of input: lp without a file name reads standard input to its end and would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(kClientTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {false, QStringLiteral("%1 does not end").arg(strProgram)};
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output};
}

QString PrivateCupsd::AddQueue(const QString &strQueue, const QString &strServerIp)
{
    // -E means "enable and accept jobs" only after -p; placed before it, it asks for encryption.
    const Run run = Client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), strQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                                                       QStringLiteral("standin://") + strServerIp});
    return run.ok ? QString() : QStringLiteral("lpadmin: ") + run.output;
}

QString PrivateCupsd::RemoveQueue(const QString &strQueue)
{
    const Run run = Client(QStringLiteral("lpadmin"), {QStringLiteral("-x"), strQueue});
    return run.ok ? QString() : QStringLiteral("lpadmin -x: ") + run.output;
}

int PrivateCupsd::Print(const QString &strQueue, const QByteArray &text, QString *pError)
{
    // "request id is Q-12 (1 file(s))"
    const Run run = Client(QStringLiteral("lp"), {QStringLiteral("-d"), strQueue}, text);
    const QString prefix = QStringLiteral("request id is %1-").arg(strQueue);
    // For queue Q and "request id is Q-12 (1 file(s))", the text after the prefix is "12 (1
    // file(s))" and its first word gives job 12. A missing prefix or a non-number gives 0, which
    // counts as a failure.
    const int at = run.output.indexOf(prefix);
    const int job = at < 0 ? 0 : run.output.mid(at + prefix.size()).section(QLatin1Char(' '), 0, 0).toInt();
    if ((!run.ok || job == 0) && pError)
        *pError = QStringLiteral("lp: ") + run.output;
    return run.ok ? job : 0;
}

int PrivateCupsd::PrintMany(const QString &strQueue, int iCount)
{
    const QString file = Path(QStringLiteral("page.txt"));
    if (!WriteText(file, QStringLiteral("page\n")))
        return 0;
    http_t *http = httpConnect2(Socket().toLocal8Bit().constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                kClientTimeoutMs, nullptr);
    if (!http)
        return 0;
    int submitted = 0;
    // cupsPrintFile2 returns a job id, or 0 on error, so each pass adds 1 or 0; a failed job does
    // not end the loop.
    for (int i = 0; i < iCount; ++i)
        submitted += cupsPrintFile2(http, strQueue.toUtf8().constData(), file.toLocal8Bit().constData(), "page", 0, nullptr) > 0;
    httpClose(http);
    return submitted;
}

QString PrivateCupsd::Cancel(const QString &strQueue, int iJob)
{
    const Run run = Client(QStringLiteral("cancel"), {QStringLiteral("%1-%2").arg(strQueue).arg(iJob)});
    return run.ok ? QString() : QStringLiteral("cancel: ") + run.output;
}

QStringList PrivateCupsd::Printed() const
{
    // Names sort as text, so "Q-10" comes before "Q-9".
    return QDir(Path(QStringLiteral("records"))).entryList(QDir::Files, QDir::Name);
}

QByteArray PrivateCupsd::PrintedText(const QString &strQueue, int iJob) const
{
    QFile file(Path(QStringLiteral("records/%1-%2").arg(strQueue).arg(iJob)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
