// Holds the single-instance guard for a key (and a user folder) until killed; prints "held"
// or "refused".
#include "app/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstanceGuard guard(app.arguments().value(1), app.arguments().value(2));
    QTextStream out(stdout);
    if (guard.AnotherInstanceRuns()) {
        out << "refused" << Qt::endl;
        return 0;
    }
    out << "held" << Qt::endl;
    for (;;)
        QThread::sleep(1);
}
