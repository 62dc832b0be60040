#include "usbclient/ClientWatch.h"

#include "core/ZarnLog.h"
#include "dialogs/notices/Notices.h"
#include "usbclient/ClientBootstrap.h"
#include "usbclient/ClientFileCheck.h"

#include <QProcess>

#include <utility>

namespace {
// How long the end of the program waits for the client to remove its channel files.
constexpr int kEndWaitMs = 3000;
} // namespace

ClientWatch::ClientWatch(QProcess &clientProcess, QString path, QString folder, std::function<bool()> isServing,
                         ClientWatchSchedule timing, QObject *parent)
    : QObject(parent)
    , process(clientProcess)
    , clientPath(std::move(path))
    , dataDir(std::move(folder))
    , serving(std::move(isServing))
    , schedule(std::move(timing))
{
    probeTimer.setInterval(schedule.probeEveryMs);
    connect(&probeTimer, &QTimer::timeout, this, &ClientWatch::Probe);
    restartTimer.setSingleShot(true);
    connect(&restartTimer, &QTimer::timeout, this, &ClientWatch::StartNow);
    steadyTimer.setSingleShot(true);
    steadyTimer.setInterval(schedule.steadyAfterMs);
    connect(&steadyTimer, &QTimer::timeout, this, [this] { restartsInRow = 0; });

    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int exitCode, QProcess::ExitStatus status) {
                Ended(status == QProcess::CrashExit ? QStringLiteral("ended by a signal")
                                                    : QStringLiteral("ended with code %1").arg(exitCode));
            });
    // A process that could not be started reports no end.
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Ended(QStringLiteral("could not be started: ") + process.errorString());
    });
}

void ClientWatch::Start()
{
    if (state == State::Idle)
        StartNow();
}

void ClientWatch::Stop()
{
    state = State::Stopped;
    probeTimer.stop();
    restartTimer.stop();
    steadyTimer.stop();
    if (process.state() == QProcess::NotRunning)
        return;
    // Asked first, so it removes its channel files; one that does not end in time is
    // killed when the process object goes.
    process.terminate();
    process.waitForFinished(kEndWaitMs);
}

void ClientWatch::StartNow()
{
    // Checked again at every start: the file may have been changed since the last one.
    const QString refusal = ClientFileCheck::Refusal(clientPath, dataDir);
    if (!refusal.isEmpty()) {
        state = State::Starting;
        Ended(QStringLiteral("refused: ") + refusal);
        return;
    }
    state = State::Starting;
    probesLeft = schedule.serveWithinMs / qMax(1, schedule.probeEveryMs);
    StartClient(process, clientPath);
    probeTimer.start();
}

bool ClientWatch::IsServing()
{
    return state == State::Serving || ServesNow();
}

bool ClientWatch::ServesNow()
{
    // The process object may still say Starting while its client serves already: it learns of
    // the start only when the event loop next reads the child's start-up pipe.
    if (state != State::Starting || process.state() == QProcess::NotRunning || !serving())
        return false;
    probeTimer.stop();
    state = State::Serving;
    steadyTimer.start();
    ZINFO() << "USB client serves its channel";
    return true;
}

void ClientWatch::Probe()
{
    if (state != State::Starting || ServesNow())
        return;
    if (--probesLeft > 0)
        return;
    probeTimer.stop();
    ZINFO() << "USB client does not serve its channel: ended";
    // Its end comes back as finished() and counts as a failed start.
    process.kill();
}

void ClientWatch::Ended(const QString &why)
{
    if (state == State::Stopped || state == State::GaveUp || state == State::WaitingToRestart)
        return;
    probeTimer.stop();
    steadyTimer.stop();
    ZINFO() << "USB client" << why;
    state = State::WaitingToRestart;
    Q_EMIT Lost();
    if (restartsInRow >= schedule.restartDelaysMs.size()) {
        GiveUp();
        return;
    }
    const int delayMs = schedule.restartDelaysMs[restartsInRow++];
    ZINFO() << "USB client started again in" << delayMs << "ms";
    restartTimer.start(delayMs);
}

void ClientWatch::GiveUp()
{
    state = State::GaveUp;
    ZINFO() << "USB client not started again after" << restartsInRow << "starts in a row";
    // Without a nested event loop: this runs from the process's signals, maybe inside one.
    notices.OpenOnce(Notices::Kind::ClientCannotStart, clientPath, nullptr, tr("Warning"),
                     tr("The USB client cannot be started. Printers that this computer holds are not attached "
                        "here until the program is started again."));
}
