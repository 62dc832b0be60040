// Soak: 100 servers for MINUTES (default 10), every fifth one flapping between free,
// silent and busy. Prints the resident memory at start and end (must stay within 5 %),
// the longest stall (none over 100 ms) and whether the settings file lost anything.
//   zarn_bench_soak [--minutes 10] [--servers 100]

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/WindowRig.h"

#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr double kMaxRssGrowth = 0.05;
constexpr double kMaxStallMs = 100;
constexpr int kFlapPeriodMs = 7000; // not a multiple of the poll cycle

std::map<QString, QString> SettingsSnapshot(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    std::map<QString, QString> keys;
    for (const QString &key : file.allKeys())
        keys[key] = file.value(key).toString();
    return keys;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = StartWindowBench(argc, argv, QStringLiteral("soak"));
    const QStringList arguments = QApplication::arguments();
    const double minutes = OptionValue(arguments, QStringLiteral("--minutes"), QStringLiteral("10")).toDouble();
    const int servers = OptionValue(arguments, QStringLiteral("--servers"), QStringLiteral("100")).toInt();
    WindowRig rig(servers);
    if (!rig.Start())
        return 1;
    if (!rig.RunUntil([&] { return rig.CountInState(Free) == servers; }, 60000)) {
        std::printf("only %d of %d servers turned free\n", rig.CountInState(Free), servers);
        return 1;
    }
    rig.RunFor(4000); // past the first allocations of a running window
    const QString configPath = rig.Fixture().ConfigPath();
    const auto settingsBefore = SettingsSnapshot(configPath);
    const double rssStart = ResidentMegabytes();
    PrintFigure(QStringLiteral("resident memory at start"), rssStart, QStringLiteral("MB"));

    QStringList flapping;
    for (int i = 0; i < servers; i += 5)
        flapping << rig.Addresses().at(i);
    const QStringList behaviours{QStringLiteral("silent"), QStringLiteral("normal"), QStringLiteral("busy"),
                                 QStringLiteral("normal")};
    double longestStallMs = 0;
    int failedCommands = 0;
    const double endMs = rig.NowMs() + minutes * 60000.0;
    for (int round = 0; rig.NowMs() < endMs; ++round) {
        QStringList commands;
        for (const QString &ip : flapping)
            commands << QStringLiteral("behaviour %1 %2").arg(ip, behaviours.at(round % behaviours.size()));
        rig.Probe().Reset();
        failedCommands += rig.ControlAll(commands);
        rig.RunFor(int(std::min<double>(kFlapPeriodMs, std::max<double>(1, endMs - rig.NowMs()))));
        longestStallMs = std::max(longestStallMs, rig.Probe().LongestStallMs());
    }
    const double rssEnd = ResidentMegabytes();
    PrintFigure(QStringLiteral("resident memory at end"), rssEnd, QStringLiteral("MB"));
    PrintFigure(QStringLiteral("longest stall"), longestStallMs, QStringLiteral("ms"));
    const bool settingsKept = SettingsSnapshot(configPath) == settingsBefore;
    const bool rssFlat = rssEnd <= rssStart * (1 + kMaxRssGrowth);
    const bool stallsShort = longestStallMs <= kMaxStallMs;
    std::printf("  settings file: %s (%zu keys)\n", settingsKept ? "unchanged" : "CHANGED", settingsBefore.size());
    std::printf("  memory flat within 5 %%: %s\n", rssFlat ? "yes" : "NO");
    std::printf("  no stall over %.0f ms: %s\n", kMaxStallMs, stallsShort ? "yes" : "NO");
    if (failedCommands > 0)
        std::printf("  %d emulator commands failed\n", failedCommands);
    return settingsKept && rssFlat && stallsShort && failedCommands == 0 ? 0 : 1;
}
