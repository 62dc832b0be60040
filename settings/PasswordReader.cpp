/*
 * Runs UnprotectPasswords on a worker thread and brings the answers back to the thread that made
 * the reader. Read posts a job to away, and the job posts its answers to home. Both hops are
 * queued calls, so the caller returns at once and needs a running event loop to get its answers.
 */
#include "settings/PasswordReader.h"

#include <QMetaObject>
#include <QStringList>

PasswordReader::PasswordReader(Answered pAnswered) : answered(std::move(pAnswered)), away(new QObject)
{
    worker.setObjectName(QStringLiteral("PasswordReader"));
    away->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, away, &QObject::deleteLater);
    worker.start();
}

PasswordReader::~PasswordReader()
{
    // Stop comes first: quit() takes effect only after the running read returns, so wait() could
    // otherwise last as long as the store does.
    stop.Stop();
    worker.quit();
    worker.wait();
}

void PasswordReader::Read(const std::vector<Asked> &asked, bool bMayPrompt)
{
    QMetaObject::invokeMethod(
        away,
        [this, asked, bMayPrompt] {
            QStringList stored;
            for (const Asked &one : asked)
                stored << one.stored;
            const std::vector<PasswordRead> reads = UnprotectPasswords(stored, bMayPrompt, &stop);
            std::vector<Answer> answers;
            answers.reserve(asked.size());
            for (std::size_t i = 0; i < asked.size(); ++i)
                answers.push_back({asked[i].server, reads[i]});
            // Posted to home, whose pending events go with it: a reader destroyed meanwhile
            // is never called.
            QMetaObject::invokeMethod(
                &home, [this, answers] { answered(answers); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
