#include "app/log/ZarnLog.h"

#include <QFileInfo>

namespace zarnlog {

const QLoggingCategory &defaultCategory()
{
    return *QLoggingCategory::defaultCategory();
}

QString functionName(const char *prettyFunction)
{
    const QString text = QString::fromLatin1(prettyFunction);
    int end = text.indexOf(QLatin1Char('('));
    if (end < 0)
        end = text.size();
    // The return type (if any) ends at the last blank before the name; template
    // arguments in the name may hold blanks only inside <...>.
    int depth = 0;
    int start = 0;
    for (int i = end - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('>'))
            ++depth;
        else if (c == QLatin1Char('<'))
            --depth;
        else if (c == QLatin1Char(' ') && depth == 0) {
            start = i + 1;
            break;
        }
    }
    QString name = text.mid(start, end - start);
    while (name.startsWith(QLatin1Char('*')) || name.startsWith(QLatin1Char('&')))
        name.remove(0, 1);
    return name;
}

QString fileBaseName(const char *file)
{
    return QFileInfo(QString::fromLocal8Bit(file)).completeBaseName();
}

QString eventPrefix(const char *file, const char *prettyFunction, int line)
{
    return QStringLiteral("%1-%2-%3").arg(fileBaseName(file), functionName(prettyFunction)).arg(line);
}

QString tracePrefix(const char *prettyFunction, int line)
{
    return functionName(prettyFunction) + QLatin1Char(',') + QString::number(line);
}

} // namespace zarnlog
