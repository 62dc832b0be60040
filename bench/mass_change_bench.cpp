// Every row changes at once: all servers fall silent and turn "Offline", all come
// back free, and the language is switched with every row shown. For each: the longest
// event-loop stall, the time until every record and row widget is up to date, and the
// time until the table is painted up to date: until the paint by which every row in the
// table's viewport has drawn its new state (its button's text, its state text and
// icon), read from the paint events of the row widgets (bench/PaintedRows.h).
//   zarn_bench_mass_change [--servers 1000] [--settle MS]
//       [--languages Chinese,English --repeat N]
// A switch's longest stall covers SETTLE ms (1000) of event loop after its table is up to
// date: the relayout and repaint its new texts leave queued belong to it, not to the
// next switch. --languages skips the fall silent / come back steps and switches only to
// the listed languages, the list REPEAT times over. Each switch also prints its span on
// the monotonic clock, so a profile taken with `perf record -k CLOCK_MONOTONIC` can be
// cut into the switches of one direction.

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/ChangeTimer.h"
#include "bench/PaintedRows.h"
#include "bench/WindowRig.h"
#include "devices/DeviceTableView.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <cstdio>

namespace {

bool Report(const QString &what, const ChangeTiming &timing)
{
    PrintFigure(what + QStringLiteral(": longest stall"), timing.longestStallMs, QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": window thread running in it"), timing.longestStallRunningMs,
                QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": table up to date after"), timing.totalMs, QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": rows in view painted up to date after"), timing.paintedMs,
                QStringLiteral("ms"));
    if (!timing.complete)
        std::printf("  %s: the table did not get up to date in time\n", qPrintable(what));
    return timing.complete;
}

QString Translated(const char *text)
{
    return QCoreApplication::translate("ZarnVirtualUSB", text);
}

// Whether the row's operate button reads the current translation of "Connect".
bool ShowsConnect(DeviceTableView &table, int row)
{
    const QPushButton *button = table.OperateButtonAt(row);
    return button && button->text() == Translated("Connect");
}

// Whether the row's state text reads "Offline" (shown), or is not shown.
bool ShowsOffline(DeviceTableView &table, int row, bool offline)
{
    const QLabel *state = table.StateLabelAt(row);
    return state && !state->isHidden() == offline && (!offline || state->text() == Translated("Offline"));
}

// Rows whose operate button reads the current translation of "Connect".
int RowsTranslated(ZarnVirtualUSB &window)
{
    int n = 0;
    for (int row = 0; row < int(window.Registry().size()); ++row)
        n += ShowsConnect(window.Table(), row) ? 1 : 0;
    return n;
}

// The steady clock is CLOCK_MONOTONIC on Linux, the clock perf's -k CLOCK_MONOTONIC stamps with.
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SwitchLanguage(WindowRig &rig, const PaintedRows &painted, const QString &language, int servers, int settleMs)
{
    auto *action = rig.Window().findChild<QAction *>(QStringLiteral("action") + language);
    if (!action) {
        std::printf("no language %s\n", qPrintable(language));
        return false;
    }
    rig.Probe().Reset();
    const double startSeconds = MonotonicSeconds();
    const double startMs = rig.NowMs();
    action->trigger();
    ChangeTiming timing;
    double translatedAtMs = -1;
    double paintedAtMs = -1;
    timing.complete = rig.RunUntil([&] {
        if (translatedAtMs < 0 && RowsTranslated(rig.Window()) == servers)
            translatedAtMs = rig.NowMs();
        if (paintedAtMs < 0)
            paintedAtMs = painted.PaintedUpToDateAtMs([&](int row) { return ShowsConnect(rig.Window().Table(), row); },
                                                      startMs);
        return translatedAtMs >= 0 && paintedAtMs >= 0;
    }, 20000);
    timing.totalMs = translatedAtMs - startMs;
    timing.paintedMs = paintedAtMs - startMs;
    rig.RunFor(settleMs);
    timing.longestStallMs = rig.Probe().LongestStallMs();
    timing.longestStallRunningMs = rig.Probe().LongestStallRunningMs();
    std::printf("# language to %s: monotonic %.6f,%.6f\n", qPrintable(language), startSeconds, MonotonicSeconds());
    return Report(QStringLiteral("language to %1").arg(language), timing);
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
    const PaintedRows painted(*rig.Fixture().Table(), [&rig] { return rig.NowMs(); });
    DeviceTableView &table = rig.Window().Table();

    const int settleMs = OptionValue(arguments, QStringLiteral("--settle"), QStringLiteral("1000")).toInt();
    const QString languages = OptionValue(arguments, QStringLiteral("--languages"), QString());
    if (!languages.isEmpty()) {
        const int repeat = OptionValue(arguments, QStringLiteral("--repeat"), QStringLiteral("1")).toInt();
        bool ok = true;
        for (int round = 0; round < repeat; ++round) {
            for (const QString &language : languages.split(QLatin1Char(',')))
                ok = SwitchLanguage(rig, painted, language, servers, settleMs) && ok;
        }
        return ok ? 0 : 1;
    }

    bool ok = rig.SetBehaviourOfAll(QStringLiteral("silent")) == 0;
    ok = Report(QStringLiteral("all fall silent"),
                TimeChange(rig, [&] { return rig.CountInState(Offline); }, servers, 20000, painted,
                           [&](int row) { return ShowsOffline(table, row, true); })) && ok;
    ok = rig.SetBehaviourOfAll(QStringLiteral("normal")) == 0 && ok;
    ok = Report(QStringLiteral("all come back"),
                TimeChange(rig, [&] { return rig.CountInState(Free); }, servers, 20000, painted,
                           [&](int row) { return ShowsOffline(table, row, false) && ShowsConnect(table, row); })) && ok;
    rig.RunFor(2000);
    ok = SwitchLanguage(rig, painted, QStringLiteral("Chinese"), servers, settleMs) && ok;
    ok = SwitchLanguage(rig, painted, QStringLiteral("English"), servers, settleMs) && ok;
    PrintFigure(QStringLiteral("resident memory (VmRSS)"), ResidentMegabytes(), QStringLiteral("MB"));
    return ok ? 0 : 1;
}
