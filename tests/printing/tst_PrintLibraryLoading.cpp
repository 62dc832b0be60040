// The print library is a program's only once it watches a queue: a window that links no
// queue keeps libcups and the TLS libraries it brings out of its memory. This program links
// nothing of CUPS but the watch.
#include "printing/PrintQueueWatch.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool CupsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcups.so");
}

} // namespace

class tst_PrintLibraryLoading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openedByTheFirstLook();
};

void tst_PrintLibraryLoading::openedByTheFirstLook()
{
    QTemporaryDir dir;
    qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-such.sock")).toLocal8Bit());
    PrintQueueWatch watch;
    QVERIFY(!CupsMapped());
    QSignalSpy looked(&watch, &PrintQueueWatch::Looked);
    QVERIFY(watch.Look());
    QVERIFY(looked.wait(5000));
    QVERIFY(!looked.first().first().value<PrintLook>().reachable);
    QVERIFY(CupsMapped());
}

QTEST_GUILESS_MAIN(tst_PrintLibraryLoading)
#include "tst_PrintLibraryLoading.moc"
