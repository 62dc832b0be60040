// Steady state of the real window with 10, 100 and 1,000 servers: CPU time per
// two-second poll cycle (this process only, the emulator excluded), the longest
// event-loop stall and the resident memory.
//   zarn_bench_scale [--servers 10,100,1000] [--cycles 5]

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/WindowRig.h"

#include <cstdio>

namespace {

constexpr int kPollCycleMs = 2000;

bool MeasureSteadyState(int servers, int cycles)
{
    std::printf("-- %d servers\n", servers);
    WindowRig rig(servers);
    if (!rig.Start())
        return false;
    const double startMs = rig.NowMs();
    if (!rig.RunUntil([&] { return rig.CountInState(Free) == servers; }, 60000)) {
        std::printf("only %d of %d servers turned free\n", rig.CountInState(Free), servers);
        return false;
    }
    PrintFigure(QStringLiteral("all rows free after start"), rig.NowMs() - startMs, QStringLiteral("ms"));
    rig.RunFor(kPollCycleMs); // one cycle to settle

    rig.Probe().Reset();
    const double cpuBefore = ProcessCpuMs();
    rig.RunFor(cycles * kPollCycleMs);
    const double cpuPerCycle = (ProcessCpuMs() - cpuBefore) / cycles;
    PrintFigure(QStringLiteral("CPU per poll cycle"), cpuPerCycle, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("longest stall"), rig.Probe().LongestStallMs(), QStringLiteral("ms"));
    PrintFigure(QStringLiteral("resident memory (VmRSS)"), ResidentMegabytes(), QStringLiteral("MB"));
    const bool steady = rig.CountInState(Free) == servers;
    if (!steady)
        std::printf("rows left the free state: %d of %d free\n", rig.CountInState(Free), servers);
    return steady;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = StartWindowBench(argc, argv, QStringLiteral("scale"));
    const QStringList arguments = QApplication::arguments();
    const int cycles = OptionValue(arguments, QStringLiteral("--cycles"), QStringLiteral("5")).toInt();
    bool ok = cycles > 0;
    for (const QString &count : OptionValue(arguments, QStringLiteral("--servers"), QStringLiteral("10,100,1000")).split(','))
        ok = MeasureSteadyState(count.toInt(), cycles) && ok;
    return ok ? 0 : 1;
}
