// A Qt generic plugin that the whole-program test loads into the real, unchanged program
// (QT_PLUGIN_PATH=<folder>, QT_QPA_GENERIC_PLUGINS=zarnstartupprobe:<log file>). It writes
// one JSON line for each top-level window shown or hidden, with what the user sees there
// (class, title, a message box's text, the rows of a table) and when ("ms" since the
// plugin was loaded, which is during the QApplication's construction), and answers each
// dialog right after it shows, as a user pressing OK would, so that the program goes on or
// ends by itself.

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

namespace {

class StartupProbe : public QObject
{
public:
    explicit StartupProbe(const QString &logPath) : log(logPath)
    {
        clock.start();
        log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        Write({{QStringLiteral("event"), QStringLiteral("loaded")}});
        QCoreApplication::instance()->installEventFilter(this);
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
    void Write(QJsonObject line)
    {
        line.insert(QStringLiteral("ms"), clock.elapsed());
        log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }

    QElapsedTimer clock;
    QFile log;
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
