// What hosts that nobody added can do to the real window: the memory that unsolicited
// search replies from many addresses take, and the boxes that disconnect notices from
// fake servers open. The emulator sends both from runs of loopback addresses.
//   zarn_bench_hostile_peers [--replies 594600] [--notices 100]

#include "bench/BenchMain.h"
#include "bench/BenchReport.h"
#include "bench/WindowRig.h"

#include <QApplication>
#include <QHostAddress>
#include <QMessageBox>

#include <cstdio>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");

int OpenBoxes()
{
    int boxes = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        boxes += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
    return boxes;
}

bool MeasureSearchReplies(int replies)
{
    std::printf("-- %d unsolicited search replies, each from its own address\n", replies);
    WindowRig rig(1);
    if (!rig.Start())
        return false;
    rig.RunFor(3000);
    const double before = ResidentMegabytes();
    // 127.64.0.1 on: far from the rig's servers (127.0.1.x). In runs of a few thousand, so
    // each command is answered well within the rig's wait for an answer.
    constexpr int kRun = 5000;
    const quint32 first = QHostAddress(QStringLiteral("127.64.0.1")).toIPv4Address();
    QStringList commands;
    for (int sent = 0; sent < replies; sent += kRun) {
        commands << QStringLiteral("search-replies %1 %2 %3")
                        .arg(kLocalIp, QHostAddress(first + quint32(sent)).toString())
                        .arg(qMin(kRun, replies - sent));
    }
    if (rig.ControlAll(commands) != 0)
        return false;
    rig.RunFor(3000); // the last ones read
    PrintFigure(QStringLiteral("found servers afterwards"), FoundServerCount(rig.Window()), QStringLiteral("records"));
    PrintFigure(QStringLiteral("resident memory before"), before, QStringLiteral("MB"));
    PrintFigure(QStringLiteral("resident memory after"), ResidentMegabytes(), QStringLiteral("MB"));
    return true;
}

bool MeasureNotices(int notices)
{
    std::printf("-- %d fake servers, each sends a search reply and then a disconnect notice\n", notices);
    WindowRig rig(1);
    if (!rig.Start())
        return false;
    rig.RunFor(3000);
    const QString first = QStringLiteral("127.65.0.1");
    if (rig.ControlAll({QStringLiteral("search-replies %1 %2 %3").arg(kLocalIp, first).arg(notices),
                        QStringLiteral("force-notices %1 %2 %3").arg(kLocalIp, first).arg(notices)}) != 0)
        return false;
    rig.RunFor(1000);
    PrintFigure(QStringLiteral("message boxes open"), OpenBoxes(), QStringLiteral("boxes"));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            box->done(QMessageBox::Ok);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = StartWindowBench(argc, argv, QStringLiteral("hostile peers"));
    const QStringList arguments = QApplication::arguments();
    const int replies = OptionValue(arguments, QStringLiteral("--replies"), QStringLiteral("594600")).toInt();
    const int notices = OptionValue(arguments, QStringLiteral("--notices"), QStringLiteral("100")).toInt();
    bool ok = replies > 0 && notices > 0;
    ok = ok && MeasureSearchReplies(replies);
    ok = MeasureNotices(notices) && ok;
    return ok ? 0 : 1;
}
