#include "app/login/LoginStart.h"

#include "zarn_build_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>

namespace LoginStart {
namespace {

// ~/.config/autostart/<application id>.desktop ($XDG_CONFIG_HOME when set).
QString EntryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).absoluteFilePath(QStringLiteral("autostart/%1.desktop").arg(QLatin1String(ZarnBuild::kAppId)));
}

// The desktop entry specification's quoting of one argument of Exec.
QString Quoted(const QString &strArgument)
{
    QString quoted = strArgument;
    for (const char *special : {"\\", "\"", "`", "$"})
        quoted.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    // "%" is a field code unless doubled.
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool IsOn()
{
    return QFile::exists(EntryPath());
}

bool Set(bool bOn, const std::string &strProgramPath)
{
    const QString path = EntryPath();
    if (!bOn)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=ZarnVirtualUSB\n"
                                         "Exec=%1 --background\nIcon=%2\nTerminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(Quoted(QString::fromStdString(strProgramPath)), QLatin1String(ZarnBuild::kAppId));
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) >= 0 && file.commit();
}

} // namespace LoginStart
