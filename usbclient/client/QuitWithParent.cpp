/*
 * Watches a piped standard input, discards what arrives and quits the event loop once a read
 * returns no data.
 */
#include "usbclient/client/QuitWithParent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <sys/stat.h>
#include <unistd.h>

QuitWithParent::QuitWithParent()
{
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0 || !S_ISFIFO(info.st_mode))
        return;
    notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitWithParent::InputReady);
}

void QuitWithParent::InputReady()
{
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0)
        return; // nothing is expected here; whatever comes is dropped
    // A pipe at its end stays readable, so the notifier would keep firing until the loop has
    // ended.
    notifier->setEnabled(false);
    qInfo() << "the program that started us is gone: ending";
    QCoreApplication::quit();
}
