// The built program as a user starts it: one copy per computer, and a copy killed
// without warning never locks the user out.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestWholeProgram : public QObject
{
    Q_OBJECT

private slots:
    void secondStartWarnsAndFirstRunsOn();
    void killedInstanceDoesNotLockOut();

private:
    void Start(QProcess &program);
    // The first run writes the language once its settings are read, after the splash.
    bool WaitUntilRunning(QProcess &program, int timeoutMs = 20000);
    static void Kill(QProcess &program);
    static QList<qint64> Children(qint64 pid);
    static bool Alive(qint64 pid);
    QString ConfigPath() const { return home.filePath(".local/share/ZarnVirtualUSB/Resource/config.ini"); }

    QTemporaryDir home;
};

void TestWholeProgram::Start(QProcess &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZARN_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted(5000));
}

bool TestWholeProgram::WaitUntilRunning(QProcess &program, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (QSettings(ConfigPath(), QSettings::IniFormat).contains(QStringLiteral("Settings/language")))
            return true;
        QTest::qWait(100);
    }
    return false;
}

void TestWholeProgram::Kill(QProcess &program)
{
    if (program.state() != QProcess::NotRunning) {
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(5000);
    }
}

void TestWholeProgram::secondStartWarnsAndFirstRunsOn()
{
    QProcess first;
    Start(first);
    QVERIFY(WaitUntilRunning(first));

    // Offscreen nobody can press OK: the second copy waits in its warning, does not
    // reach its own start-up (no splash, no settings) and leaves the first alone.
    QProcess second;
    const QDateTime written = QFileInfo(ConfigPath()).lastModified();
    Start(second);
    QTest::qWait(1500);
    QCOMPARE(second.state(), QProcess::Running);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(QFileInfo(ConfigPath()).lastModified(), written);
    Kill(second);
    Kill(first);
}

void TestWholeProgram::killedInstanceDoesNotLockOut()
{
    QProcess first;
    Start(first);
    QVERIFY(WaitUntilRunning(first));
    Kill(first);
    QFile::remove(ConfigPath());

    QProcess next;
    Start(next);
    QVERIFY2(WaitUntilRunning(next), "a start after a killed instance did not get going");
    // Its USB client ends with it, though a killed program could not stop it.
    const QList<qint64> clients = Children(next.processId());
    QCOMPARE(clients.size(), 1);
    Kill(next);
    QTRY_VERIFY_WITH_TIMEOUT(!Alive(clients.first()), 5000);
}

QList<qint64> TestWholeProgram::Children(qint64 pid)
{
    QList<qint64> children;
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &word : file.readAll().split(' '))
            if (!word.trimmed().isEmpty())
                children << word.trimmed().toLongLong();
    return children;
}

// A process that ended but was not yet reaped by its new parent counts as gone.
bool TestWholeProgram::Alive(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const int end = stat.lastIndexOf(')');
    return end > 0 && stat.mid(end + 2, 1) != "Z";
}

QTEST_GUILESS_MAIN(TestWholeProgram)
#include "tst_WholeProgram.moc"
