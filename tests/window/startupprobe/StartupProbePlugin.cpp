// A Qt generic plugin that the whole-program test loads into the real, unchanged program
// (QT_PLUGIN_PATH=<folder>, QT_QPA_GENERIC_PLUGINS=zarnstartupprobe:<log file>). It writes
// one JSON line for each top-level window shown or hidden, with what the user sees there
// (class, title, a message box's text, the rows of a table) and when ("ms" since the
// plugin was loaded, which is during the QApplication's construction), and answers each
// dialog right after it shows, as a user pressing OK would, so that the program goes on or
// ends by itself. It also does what a user does to the main window, one line of the file
// "<log file>.do" each, as a test appends them: "close" closes the window as its close
// button does; "hide" hides it, as a window kept in the notification area is; "tray
// <text>" picks the item of that text from the notification-area icon's menu.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

class StartupProbe : public QObject
{
public:
    explicit StartupProbe(const QString &logPath) : log(logPath), actionsPath(logPath + QStringLiteral(".do"))
    {
        clock.start();
        log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        Write({{QStringLiteral("event"), QStringLiteral("loaded")}});
        QCoreApplication::instance()->installEventFilter(this);
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &StartupProbe::DoNewActions);
        poll->start(100);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow())
            return false;
        QJsonObject line{{QStringLiteral("event"), type == QEvent::Show ? QStringLiteral("show") : QStringLiteral("hide")},
                         {QStringLiteral("class"), QLatin1String(widget->metaObject()->className())},
                         {QStringLiteral("title"), widget->windowTitle()}};
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            line.insert(QStringLiteral("text"), box->text());
        if (auto *table = widget->findChild<QTableWidget *>())
            line.insert(QStringLiteral("rows"), table->rowCount());
        Write(line);
        if (type == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                QTimer::singleShot(200, dialog, [box = QPointer<QDialog>(dialog)] {
                    if (box)
                        box->accept();
                });
        return false;
    }

private:
    void DoNewActions()
    {
        QFile file(actionsPath);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(actionsDone))
            return;
        const QByteArray added = file.readAll();
        const int end = added.lastIndexOf('\n') + 1; // a line still being written waits
        actionsDone += end;
        for (const QByteArray &bytes : added.left(end).split('\n')) {
            const QString line = QString::fromUtf8(bytes).trimmed();
            if (line.isEmpty())
                continue;
            Write({{QStringLiteral("event"), QStringLiteral("action")}, {QStringLiteral("action"), line}});
            if (line == QStringLiteral("close") || line == QStringLiteral("hide"))
                ForMainWindow([&line](QWidget *window) { line == QStringLiteral("close") ? void(window->close()) : window->hide(); });
            else if (line.startsWith(QStringLiteral("tray ")))
                PickFromTrayMenu(line.mid(5));
        }
    }

    static void ForMainWindow(const std::function<void(QWidget *)> &act)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qstrcmp(widget->metaObject()->className(), "ZarnVirtualUSB") == 0)
                act(widget);
    }

    static void PickFromTrayMenu(const QString &text)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            for (QSystemTrayIcon *icon : widget->findChildren<QSystemTrayIcon *>())
                if (icon->isVisible() && icon->contextMenu())
                    for (QAction *action : icon->contextMenu()->actions())
                        if (action->text() == text)
                            action->trigger();
    }

    void Write(QJsonObject line)
    {
        line.insert(QStringLiteral("ms"), clock.elapsed());
        log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }

    QElapsedTimer clock;
    QFile log;
    const QString actionsPath;
    qint64 actionsDone = 0;
};

} // namespace

class StartupProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StartupProbe.json")

public:
    QObject *create(const QString &key, const QString &specification) override
    {
        return key.compare(QLatin1String("zarnstartupprobe"), Qt::CaseInsensitive) == 0
                   ? new StartupProbe(specification)
                   : nullptr;
    }
};

#include "StartupProbePlugin.moc"
