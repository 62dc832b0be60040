// Steady state of the real window with 10, 100 and 1,000 servers, in each state a user
// meets: all free, all held by another computer, all held by this one (every device
// attached through the USB client; reached by clicking Connect on every row, or with
// "self-at-once" by every server granting it in the same poll). For each: CPU time per
// two-second poll cycle (this process only, the emulator excluded, measured while the stall
// probe rests), the longest event-loop stall (over as many cycles again) and the resident
// memory; the same CPU and memory figures for the window's USB client process; and how
// often the servers were asked for their state meanwhile (every server, every cycle).
//   zarn_bench_scale [--servers 10,100,1000] [--cycles 5] [--states free,other,self,self-at-once]
// scripts/bench.sh runs it as the program ships: default log, under Xvfb.

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/WindowRig.h"
#include "usbclient/ClientBootstrap.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPollCycleMs = 2000;
// Long enough that no occupancy ends while it is measured.
constexpr int kHoldSeconds = 3600;
const QString kOtherComputer = QStringLiteral("127.0.0.50");

struct StateSetUp
{
    // How the rows get there from all free.
    enum Entry { AlreadyThere, OtherComputerTakesAll, ConnectClickedOnEveryRow, AllGrantedHereAtOnce };
    QString name;
    DeviceState state;
    Entry entry;
};

qint64 UsbClientProcess()
{
    return ChildProcessId(ClientFileName(Is64BitCpuArchitecture(QSysInfo::currentCpuArchitecture())));
}

struct StateQueries
{
    int fewest = -1;
    int most = -1;
};

// The emulator's count of the state queries each server got since the last asking.
StateQueries StateQueriesSince(WindowRig &rig)
{
    const QRegularExpression answer(QStringLiteral("^OK fewest=(\\d+) most=(\\d+)$"));
    const QRegularExpressionMatch match = answer.match(rig.Control(QStringLiteral("asked")));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// Brings every row into `wanted`; false (with the reason printed) when it did not get there.
// Held here, also until every device is attached: from the last click to the last attach,
// the time, the longest stall and the CPU of the window and of its USB client.
bool EnterState(WindowRig &rig, const StateSetUp &wanted, int servers)
{
    const double clickMs = rig.NowMs();
    if (wanted.entry == StateSetUp::OtherComputerTakesAll) {
        rig.HoldAllFrom(kOtherComputer, kHoldSeconds);
    } else if (wanted.entry == StateSetUp::AllGrantedHereAtOnce) {
        rig.HoldAllFrom(rig.WindowAddress(), kHoldSeconds);
    } else if (wanted.entry == StateSetUp::ConnectClickedOnEveryRow) {
        rig.ClickEveryOperateButton();
        PrintFigure(QStringLiteral("Connect clicked on every row in"), rig.NowMs() - clickMs, QStringLiteral("ms"));
    }
    const qint64 client = UsbClientProcess();
    rig.Probe().Reset();
    const double cpuBefore = ProcessCpuMs();
    const double clientCpuBefore = ProcessCpuMs(client);
    const double startMs = rig.NowMs();
    if (!rig.RunUntil([&] { return rig.CountInState(wanted.state) == servers; }, 120000)) {
        std::printf("only %d of %d servers reached %s\n", rig.CountInState(wanted.state), servers,
                    qPrintable(wanted.name));
        return false;
    }
    PrintFigure(QStringLiteral("all rows %1 after").arg(wanted.name), rig.NowMs() - startMs, QStringLiteral("ms"));
    if (wanted.state != OccupiedBySelf)
        return true;
    if (!rig.RunUntil([&] { return rig.CountAttached() == servers; }, 120000)) {
        std::printf("only %d of %d devices attached\n", rig.CountAttached(), servers);
        return false;
    }
    PrintFigure(QStringLiteral("all devices attached after"), rig.NowMs() - startMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("longest stall until all attached"), rig.Probe().LongestStallMs(), QStringLiteral("ms"));
    PrintFigure(QStringLiteral("CPU until all attached"), ProcessCpuMs() - cpuBefore, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("USB client: CPU until all attached"), ProcessCpuMs(client) - clientCpuBefore,
                QStringLiteral("ms"));
    return true;
}

// A fresh window for each state: it reaches it from all rows free.
bool MeasureSteadyState(int servers, int cycles, const StateSetUp &wanted)
{
    std::printf("-- %d servers, %s\n", servers, qPrintable(wanted.name));
    WindowRig rig(servers);
    if (!rig.Start())
        return false;
    const double startMs = rig.NowMs();
    if (!rig.RunUntil([&] { return rig.CountInState(Free) == servers; }, 60000)) {
        std::printf("only %d of %d servers turned free\n", rig.CountInState(Free), servers);
        return false;
    }
    PrintFigure(QStringLiteral("all rows free after start"), rig.NowMs() - startMs, QStringLiteral("ms"));
    if (wanted.entry != StateSetUp::AlreadyThere && !EnterState(rig, wanted, servers))
        return false;
    rig.RunFor(2 * kPollCycleMs); // settle: attachments, first countdown seconds

    // CPU first, without the stall probe's wakeups (a hundred a second, not the program's),
    // then as many cycles again watching for stalls.
    const qint64 client = UsbClientProcess();
    rig.Control(QStringLiteral("asked")); // counts from here
    rig.Probe().Pause();
    const double cpuBefore = ProcessCpuMs();
    const double threadCpuBefore = ThreadCpuMs();
    const double clientCpuBefore = ProcessCpuMs(client);
    // Each two-second span holds one poll and two countdown ticks. A shared machine's slow
    // spells only add time, so the quickest span shows the cost of the work itself.
    double quickestCycle = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const double spanBefore = ProcessCpuMs();
        rig.RunFor(kPollCycleMs);
        const double span = ProcessCpuMs() - spanBefore;
        quickestCycle = cycle == 0 ? span : std::min(quickestCycle, span);
    }
    const double cpuPerCycle = (ProcessCpuMs() - cpuBefore) / cycles;
    const double threadCpuPerCycle = (ThreadCpuMs() - threadCpuBefore) / cycles;
    const double clientCpuPerCycle = (ProcessCpuMs(client) - clientCpuBefore) / cycles;
    const StateQueries asked = StateQueriesSince(rig);
    rig.Probe().Reset();
    rig.RunFor(cycles * kPollCycleMs);
    PrintFigure(QStringLiteral("CPU per poll cycle"), cpuPerCycle, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("CPU per poll cycle, window thread"), threadCpuPerCycle, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("CPU of the quickest cycle"), quickestCycle, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("longest stall"), rig.Probe().LongestStallMs(), QStringLiteral("ms"));
    PrintFigure(QStringLiteral("longest stall: window thread running in it"), rig.Probe().LongestStallRunningMs(),
                QStringLiteral("ms"));
    PrintFigure(QStringLiteral("resident memory (VmRSS)"), ResidentMegabytes(), QStringLiteral("MB"));
    PrintFigure(QStringLiteral("USB client: CPU per poll cycle"), clientCpuPerCycle, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("USB client: resident memory (VmRSS)"), ResidentMegabytes(client), QStringLiteral("MB"));
    PrintFigure(QStringLiteral("state queries per server in %1 cycles: fewest").arg(cycles), asked.fewest, QString());
    PrintFigure(QStringLiteral("state queries per server in %1 cycles: most").arg(cycles), asked.most, QString());
    // A span of whole cycles holds as many poll ticks, give or take the one at its edge.
    const bool everyCycle = asked.fewest >= cycles - 1 && asked.most - asked.fewest <= 1;
    std::printf("every server asked every cycle: %s\n", everyCycle ? "yes" : "NO");
    const int inState = rig.CountInState(wanted.state);
    if (inState != servers)
        std::printf("rows left the %s state: %d of %d\n", qPrintable(wanted.name), inState, servers);
    const int attached = rig.CountAttached();
    if (wanted.state == OccupiedBySelf && attached != servers)
        std::printf("devices no longer attached: %d of %d attached\n", attached, servers);
    return inState == servers && (wanted.state != OccupiedBySelf || attached == servers);
}

QList<StateSetUp> ChosenStates(const QString &names)
{
    // "self-at-once": every server grants its device to this computer in the same poll, as
    // when the program starts again while the servers still hold the devices for it.
    const QList<StateSetUp> known = {{QStringLiteral("free"), Free, StateSetUp::AlreadyThere},
                                     {QStringLiteral("other"), OccupiedByOther, StateSetUp::OtherComputerTakesAll},
                                     {QStringLiteral("self"), OccupiedBySelf, StateSetUp::ConnectClickedOnEveryRow},
                                     {QStringLiteral("self-at-once"), OccupiedBySelf, StateSetUp::AllGrantedHereAtOnce}};
    QList<StateSetUp> chosen;
    for (const QString &name : names.split(QLatin1Char(','))) {
        for (const StateSetUp &state : known) {
            if (state.name == name)
                chosen << state;
        }
    }
    return chosen;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = StartWindowBench(argc, argv, QStringLiteral("scale"));
    const QStringList arguments = QApplication::arguments();
    const int cycles = OptionValue(arguments, QStringLiteral("--cycles"), QStringLiteral("5")).toInt();
    const QString stateNames = OptionValue(arguments, QStringLiteral("--states"), QStringLiteral("free,other,self"));
    const QList<StateSetUp> states = ChosenStates(stateNames);
    bool ok = cycles > 0 && !states.isEmpty();
    for (const QString& count :
         OptionValue(arguments, QStringLiteral("--servers"), QStringLiteral("10,100,1000")).split(QLatin1Char(','))) {
        for (const StateSetUp &state : states)
            ok = MeasureSteadyState(count.toInt(), cycles, state) && ok;
    }
    return ok ? 0 : 1;
}
