#include "app/cli/CommandArguments.h"

namespace {

// The options QApplication, QGuiApplication and the X11 platform read, each written with
// one dash or two; those of the first list take the next argument (or "=value") as theirs.
const QStringList kQtOptionsWithValue{
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("qwindowtitle"),
    QStringLiteral("title"), QStringLiteral("session"), QStringLiteral("style"), QStringLiteral("stylesheet"),
    QStringLiteral("display"), QStringLiteral("name"), QStringLiteral("visual"), QStringLiteral("qmljsdebugger"),
};
const QStringList kQtOptionsAlone{
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("testability"),
};

const QString kBackground = QStringLiteral("--background");

// The option's name without its dashes and any "=value", or empty for no option.
QString OptionName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-") || argument == QStringLiteral("--"))
        return QString();
    const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    return name.section(QLatin1Char('='), 0, 0);
}

} // namespace

QStringList CommandArguments(const QStringList &arguments)
{
    QStringList command = arguments.mid(0, 1);
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const QString name = OptionName(argument);
        if (argument == kBackground || kQtOptionsAlone.contains(name))
            continue;
        if (kQtOptionsWithValue.contains(name)) {
            if (!argument.contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        command << argument;
    }
    return command;
}

bool StartsInBackground(const QStringList &arguments)
{
    return arguments.mid(1).contains(kBackground);
}
