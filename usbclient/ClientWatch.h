#pragma once
// Keeps the USB client running for the window: starts it, notices when it ends or cannot
// be started, starts it again after a growing pause, and says when it serves its channel.
// A client that keeps ending (before it serves, or soon after) is given up after a bounded
// number of starts in a row, and the user is told so once.

#include "dialogs/notices/Notices.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QProcess;

struct ClientWatchSchedule
{
    // The pause before each start again in a row; one more end after the last gives up.
    std::vector<int> restartDelaysMs {250, 500, 1000, 2000, 4000};
    // A started client that does not serve its channel within this is ended and counts as failed.
    int serveWithinMs = 5000;
    // How often a starting client's channel is looked at.
    int probeEveryMs = 200;
    // A client that served this long ran well: the count of starts in a row begins again.
    int steadyAfterMs = 60000;
};

class ClientWatch : public QObject
{
    Q_OBJECT

public:
    // `serving` tells whether the client's channel can be opened now.
    ClientWatch(QProcess &process, QString clientPath, QString dataDir, std::function<bool()> serving,
                ClientWatchSchedule schedule = ClientWatchSchedule(), QObject *parent = nullptr);

    // Starts the client (once; later starts are the watch's own).
    void Start();
    // Asks the client to end, waits for it a short while, and starts it no more.
    void Stop();
    // The client runs and its channel opens: commands may be sent. A client still starting
    // is looked at now, so a command right after the start need not wait for the next look.
    bool IsServing();

Q_SIGNALS:
    // The client process ended: whatever it had attached is attached no more.
    void Lost();

private:
    enum class State { Idle, Starting, Serving, WaitingToRestart, GaveUp, Stopped };

    void StartNow();
    void Probe();
    // Whether a starting client serves now; marks it serving when it does.
    bool ServesNow();
    void Ended(const QString &why);
    void GiveUp();

    QProcess &process;
    const QString clientPath;
    const QString dataDir;
    const std::function<bool()> serving;
    const ClientWatchSchedule schedule;
    State state = State::Idle;
    // Starts again since the client last ran steadily.
    std::size_t restartsInRow = 0;
    QTimer probeTimer;
    QTimer restartTimer;
    QTimer steadyTimer;
    int probesLeft = 0;
    Notices notices;
};
