// The log file keeps to its cap by rotating, and receives the framework's messages
// from every thread.

#include "core/RotatingLogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestRotatingLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsToCapAndRotates_data();
    void keepsToCapAndRotates();
    void lineLongerThanCapIsCut();
    void messagesOfEveryThreadReachFile();
};

void TestRotatingLogFile::keepsToCapAndRotates_data()
{
    QTest::addColumn<int>("keptOldFiles");
    QTest::newRow("one old file") << 1;
    QTest::newRow("three old files") << 3;
}

void TestRotatingLogFile::keepsToCapAndRotates()
{
    QFETCH(int, keptOldFiles);
    QTemporaryDir dir;
    // In a folder not made yet, as on a first start.
    const QString path = RotatingLogFile::PathIn(dir.filePath(QStringLiteral("data")));
    constexpr qint64 cap = 1000;
    RotatingLogFile log(path, cap, keptOldFiles);
    for (int i = 0; i < 400; ++i)
        QVERIFY(log.Append(QStringLiteral("line %1 of the log").arg(i, 3, 10, QLatin1Char('0'))));

    QVERIFY(QFileInfo(path).size() <= cap);
    for (int n = 1; n <= keptOldFiles; ++n) {
        const QString old = path + QLatin1Char('.') + QString::number(n);
        QVERIFY2(QFileInfo(old).isFile(), qPrintable(old));
        QVERIFY(QFileInfo(old).size() <= cap);
        QVERIFY(QFileInfo(old).size() > cap / 2);
    }
    QVERIFY(!QFileInfo::exists(path + QLatin1Char('.') + QString::number(keptOldFiles + 1)));
    // The newest line is in the file, the one before it where rotation put it.
    QFile current(path);
    QVERIFY(current.open(QIODevice::ReadOnly));
    QVERIFY(current.readAll().endsWith("line 399 of the log\n"));
}

void TestRotatingLogFile::lineLongerThanCapIsCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.log"));
    RotatingLogFile log(path, 100);
    QVERIFY(log.Append(QString(500, QLatin1Char('x'))));
    QCOMPARE(QFileInfo(path).size(), qint64(100));
}

void TestRotatingLogFile::messagesOfEveryThreadReachFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.log"));
    RotatingLogFile log(path);
    WriteMessagesTo(&log);
    qInfo("from the main thread");
    QThread *worker = QThread::create([] {
        for (int i = 0; i < 50; ++i)
            qWarning("from a worker %d", i);
    });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;
    WriteMessagesTo(nullptr);
    qInfo("after writing stopped");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 1 + 50 + 1); // the last split is the empty rest
    QVERIFY(lines.first().endsWith(" info from the main thread"));
    QVERIFY(lines.at(50).endsWith(" warning from a worker 49"));
}

QTEST_GUILESS_MAIN(TestRotatingLogFile)
#include "tst_RotatingLogFile.moc"
