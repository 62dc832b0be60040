#include "tests/fuzz/parsers/ParserHarness.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// Formatted like any line (the text is complete here), then dropped.
void DropMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

void QuietLog()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true\ndefault.info=true"));
    qInstallMessageHandler(&DropMessage);
}

void Require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}
