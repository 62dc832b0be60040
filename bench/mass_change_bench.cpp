// Every row changes at once: all servers fall silent and turn "Offline", all come
// back free, and the language is switched with every row shown. For each: the longest
// event-loop stall and the time until the table is up to date.
//   zarn_bench_mass_change [--servers 1000]

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/ChangeTimer.h"
#include "bench/WindowRig.h"
#include "devices/DeviceTableView.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

#include <cstdio>

namespace {

bool Report(const QString &what, const ChangeTiming &timing)
{
    PrintFigure(what + QStringLiteral(": longest stall"), timing.longestStallMs, QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": table up to date after"), timing.totalMs, QStringLiteral("ms"));
    if (!timing.complete)
        std::printf("  %s: the table did not get up to date in time\n", qPrintable(what));
    return timing.complete;
}

// Rows whose operate button reads the current translation of "Connect".
int RowsTranslated(ZarnVirtualUSB &window)
{
    const QString connect = QCoreApplication::translate("ZarnVirtualUSB", "Connect");
    int n = 0;
    for (int row = 0; row < int(window.Registry().size()); ++row) {
        QPushButton *button = window.Table().OperateButtonAt(row);
        n += button && button->text() == connect ? 1 : 0;
    }
    return n;
}

bool SwitchLanguage(WindowRig &rig, const char *actionName, int servers)
{
    auto *action = rig.Window().findChild<QAction *>(QLatin1String(actionName));
    if (!action)
        return false;
    rig.Probe().Reset();
    const double startMs = rig.NowMs();
    action->trigger();
    const bool done = rig.RunUntil([&] { return RowsTranslated(rig.Window()) == servers; }, 20000);
    ChangeTiming timing;
    timing.complete = done;
    timing.totalMs = rig.NowMs() - startMs;
    timing.longestStallMs = rig.Probe().LongestStallMs();
    return Report(QStringLiteral("language to %1").arg(QLatin1String(actionName + 6)), timing);
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = StartWindowBench(argc, argv, QStringLiteral("mass change"));
    const QStringList arguments = QApplication::arguments();
    const int servers = OptionValue(arguments, QStringLiteral("--servers"), QStringLiteral("1000")).toInt();
    std::printf("-- %d servers\n", servers);
    WindowRig rig(servers);
    if (!rig.Start())
        return 1;
    if (!rig.RunUntil([&] { return rig.CountInState(Free) == servers; }, 60000)) {
        std::printf("only %d of %d servers turned free\n", rig.CountInState(Free), servers);
        return 1;
    }
    rig.RunFor(2000);

    bool ok = rig.SetBehaviourOfAll(QStringLiteral("silent")) == 0;
    ok = Report(QStringLiteral("all fall silent"),
                TimeChange(rig, [&] { return rig.CountInState(Offline); }, servers, 20000)) && ok;
    ok = rig.SetBehaviourOfAll(QStringLiteral("normal")) == 0 && ok;
    ok = Report(QStringLiteral("all come back"),
                TimeChange(rig, [&] { return rig.CountInState(Free); }, servers, 20000)) && ok;
    rig.RunFor(2000);
    ok = SwitchLanguage(rig, "actionChinese", servers) && ok;
    ok = SwitchLanguage(rig, "actionEnglish", servers) && ok;
    PrintFigure(QStringLiteral("resident memory (VmRSS)"), ResidentMegabytes(), QStringLiteral("MB"));
    return ok ? 0 : 1;
}
