// Print queues with the real window, the emulator and a private scheduler: how long from
// `lp` to the server's request leaving (the row's button shows "Requesting…"), and the CPU
// that watching linked queues adds per two-second poll cycle, in this process (the window
// and its print-queue thread) and in the scheduler answering.
//   scripts/isolated.sh build/bench/zarn_bench_print_queues [--jobs 10] [--queues 50] [--cycles 10]

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/WindowRig.h"
#include "app/ServerOperations.h"
#include "tests/printing/PrivateCupsd.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Spaces the jobs and sets the length of the CPU spans. It is not read from the window, so it has
// to follow the window's poll interval.
constexpr int kPollCycleMs = 2000;

// AddQueue and LinkPrintQueue must get the same name for a server, so both take it from here;
// index 0 is Q1.
QString QueueName(int i)
{
    return QStringLiteral("Q%1").arg(i + 1);
}

// The emulator's control socket as a path (a local server name lives in the temporary folder).
QString ControlPath()
{
    return QDir::temp().absoluteFilePath(QStringLiteral("zarn-bench-%1").arg(QCoreApplication::applicationPid()));
}

// Pairs queue i with the rig's address i, so the rig needs at least `queues` servers, and the
// callers start it first. Start and AddQueue return an error text, and an empty one means success.
bool StartScheduler(PrivateCupsd &cupsd, WindowRig &rig, int queues)
{
    cupsd.SetDevices(ControlPath(), rig.WindowAddress());
    const QString error = cupsd.Start();
    if (!error.isEmpty()) {
        std::printf("cupsd did not start: %s\n", qPrintable(error));
        return false;
    }
    for (int i = 0; i < queues; ++i) {
        const QString added = cupsd.AddQueue(QueueName(i), rig.Addresses().at(i));
        if (!added.isEmpty()) {
            std::printf("%s\n", qPrintable(added));
            return false;
        }
    }
    return true;
}

// Kept apart from StartScheduler so that MeasureWatching can measure with the queues present but
// not yet linked.
void Link(WindowRig &rig, int queues)
{
    for (int i = 0; i < queues; ++i)
        rig.Window().Operations().LinkPrintQueue(rig.Addresses().at(i), QueueName(i));
}

bool Requesting(WindowRig &rig, const QString &ip)
{
    const auto servers = rig.Window().Operations().Servers();
    if (!servers)
        return false;
    // A row already held here counts too, since a quick grant could end the waiting between two
    // checks. An unknown address gives false.
    for (const ServerStatus &server : *servers)
        if (server.address == ip)
            return server.awaiting == ServerStatus::Awaiting::Request || server.state == OccupiedBySelf;
    return false;
}

bool MeasureLatency(int jobs)
{
    std::printf("-- lp to the request leaving, %d jobs one after the other\n", jobs);
    WindowRig rig(1);
    // Declared after the rig, so the scheduler goes away first, while the rig still exists.
    PrivateCupsd cupsd;
    if (!rig.Start() || !StartScheduler(cupsd, rig, 1))
        return false;
    const QString ip = rig.Addresses().first();
    if (!rig.RunUntil([&] { return rig.CountInState(Free) == 1; }, 10000))
        return false;
    Link(rig, 1);
    std::vector<double> ms;
    // The wait before a job is 300 ms plus 170 ms times its number, wrapped at 2000: job 0 waits
    // 300, job 1 470, job 12 340. The starts therefore spread over the poll cycle and are the same
    // in every run.
    for (int job = 0; job < jobs; ++job) {
        // Each run starts at a random moment of the poll cycle.
        rig.RunFor(300 + 170 * job % kPollCycleMs);
        // Started before Print, so handing the job to the scheduler is part of the latency.
        QElapsedTimer clock;
        clock.start();
        if (cupsd.Print(QueueName(0), "page\n") <= 0 || !rig.RunUntil([&] { return Requesting(rig, ip); }, 8000)) {
            std::printf("job %d was not requested\n", job);
            return false;
        }
        ms.push_back(clock.elapsed());
        // Printed, then given back by hand: the next job takes the printer anew.
        if (!rig.RunUntil([&] { return cupsd.Printed().size() == job + 1; }, 15000))
            return false;
        // Requesting also holds while the printer is held here, so the row has to be free again
        // before the next job, or that job's clock would stop at the first check.
        rig.Window().Operations().GiveBack(ip);
        if (!rig.RunUntil([&] { return rig.CountInState(Free) == 1; }, 10000))
            return false;
    }
    std::sort(ms.begin(), ms.end());
    PrintFigure(QStringLiteral("lp to request, median"), ms[ms.size() / 2], QStringLiteral("ms"));
    PrintFigure(QStringLiteral("lp to request, quickest"), ms.front(), QStringLiteral("ms"));
    PrintFigure(QStringLiteral("lp to request, slowest"), ms.back(), QStringLiteral("ms"));
    return true;
}

struct CycleCpu
{
    double programMs = 0;
    double schedulerMs = 0;
};

CycleCpu MeasureCycles(WindowRig &rig, qint64 scheduler, int cycles)
{
    rig.RunFor(kPollCycleMs); // settle
    const double program = ProcessCpuMs();
    const double answering = ProcessCpuMs(scheduler);
    rig.RunFor(cycles * kPollCycleMs);
    // Growth of each process's CPU counter, averaged per cycle: 150 ms more over 10 cycles is 15
    // ms.
    return {(ProcessCpuMs() - program) / cycles, (ProcessCpuMs(scheduler) - answering) / cycles};
}

bool MeasureWatching(int queues, int cycles)
{
    std::printf("-- %d servers, each with a queue, no jobs; %d cycles each\n", queues, cycles);
    WindowRig rig(queues);
    PrivateCupsd cupsd;
    if (!rig.Start() || !StartScheduler(cupsd, rig, queues))
        return false;
    if (!rig.RunUntil([&] { return rig.CountInState(Free) == queues; }, 20000))
        return false;
    // The baseline comes from the same window and scheduler, before linking, so the two
    // measurements differ in the links alone.
    const CycleCpu unlinked = MeasureCycles(rig, cupsd.Pid(), cycles);
    Link(rig, queues);
    const CycleCpu linked = MeasureCycles(rig, cupsd.Pid(), cycles);
    PrintFigure(QStringLiteral("program CPU per cycle, none linked"), unlinked.programMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("program CPU per cycle, all linked"), linked.programMs, QStringLiteral("ms"));
    // Subtracting the baseline removes the polling the window does anyway. The scheduler figure
    // below is not reduced this way and includes whatever it does when nothing is linked.
    PrintFigure(QStringLiteral("added by watching"), linked.programMs - unlinked.programMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("scheduler CPU per cycle, all linked"), linked.schedulerMs, QStringLiteral("ms"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const auto app = StartWindowBench(argc, argv, QStringLiteral("print queues"));
    // Line buffering shows each finished line at once, also when the output goes to a file or a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments = QApplication::arguments();
    const int jobs = OptionValue(arguments, QStringLiteral("--jobs"), QStringLiteral("10")).toInt();
    const int queues = OptionValue(arguments, QStringLiteral("--queues"), QStringLiteral("50")).toInt();
    const int cycles = OptionValue(arguments, QStringLiteral("--cycles"), QStringLiteral("10")).toInt();
    // A failed latency run skips the watching run, and either failure gives exit code 1.
    const bool done = MeasureLatency(jobs) && MeasureWatching(queues, cycles);
    return done ? 0 : 1;
}
