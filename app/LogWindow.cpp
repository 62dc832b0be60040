#include "app/LogWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Enough for a whole file at its cap and the next one; older lines leave the window.
constexpr int kShownLines = 50000;

} // namespace

LogWindow::LogWindow(const QString &strLogPath, const RotatingLogFile *logFile, QWidget *parent)
    : QWidget(parent, Qt::Window), logPath(strLogPath), writer(logFile), pathLabel(new QLabel(this)),
      statusLabel(new QLabel(this)), text(new QPlainTextEdit(this)), openFolderButton(new QPushButton(this)),
      closeButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("LogWindow"));
    text->setObjectName(QStringLiteral("pteLog"));
    openFolderButton->setObjectName(QStringLiteral("btnOpenFolder"));
    statusLabel->setObjectName(QStringLiteral("lbLogStatus"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMaximumBlockCount(kShownLines);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pathLabel->setText(QDir::toNativeSeparators(logPath));
    pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLabel->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openFolderButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pathLabel);
    layout->addWidget(statusLabel);
    layout->addWidget(text);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(openFolderButton, &QPushButton::clicked, this, &LogWindow::SlotOpenFolderClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    followTimer.setInterval(kFollowMs);
    connect(&followTimer, &QTimer::timeout, this, &LogWindow::SlotReadNewLines);
    Retranslate();
}

void LogWindow::Retranslate()
{
    setWindowTitle(tr("Log"));
    openFolderButton->setText(tr("Open folder"));
    closeButton->setText(tr("Close"));
    ShowStatus();
}

void LogWindow::ShowStatus()
{
    QString status;
    switch (writer ? writer->Stopped() : RotatingLogFile::Stop::None) {
    case RotatingLogFile::Stop::None:
        break;
    case RotatingLogFile::Stop::Refused:
        status = tr("The log is not written: a link or a file that is not the program's own has its name.");
        break;
    case RotatingLogFile::Stop::CannotOpen:
        status = tr("The log is not written: the file cannot be made or written.");
        break;
    case RotatingLogFile::Stop::CannotRotate:
        status = tr("Writing stopped at 1 MiB: the folder gives no room for a new log file.");
        break;
    }
    if (unreadable)
        status += QLatin1Char(' ') + tr("The log file %1 cannot be read.").arg(QDir::toNativeSeparators(logPath));
    if (!folderProblem.isEmpty())
        status += QLatin1Char(' ') + folderProblem;
    statusLabel->setText(status.trimmed());
    statusLabel->setVisible(!statusLabel->text().isEmpty());
}

void LogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    SlotReadNewLines();
    followTimer.start();
}

void LogWindow::hideEvent(QHideEvent *event)
{
    followTimer.stop();
    QWidget::hideEvent(event);
}

void LogWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

namespace {

// The bytes of `path` from `offset` on; empty when there are none or it cannot be read. A
// link in the log's place is not the program's log (it refuses to write there): it is not
// shown either.
QByteArray BytesFrom(const QString &path, qint64 offset, bool *pReadable)
{
    QFile file(path);
    *pReadable = !QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly);
    if (!*pReadable || !file.seek(offset))
        return QByteArray();
    return file.readAll();
}

} // namespace

void LogWindow::SlotReadNewLines()
{
    bool readable = false;
    const qint64 size = QFileInfo(logPath).size();
    if (size < offset) {
        // The writer moved the file aside as "<name>.1" and began a new one: first what was
        // added to the old one since the last look, then the new one from its start.
        bool oldReadable = false;
        Append(BytesFrom(logPath + QStringLiteral(".1"), offset, &oldReadable));
        if (!partialLine.isEmpty())
            Append(QByteArrayLiteral("\n"));
        offset = 0;
    }
    const QByteArray bytes = BytesFrom(logPath, offset, &readable);
    offset += bytes.size();
    Append(bytes);
    unreadable = !readable && QFileInfo::exists(logPath) && !QFileInfo(logPath).isSymLink();
    ShowStatus();
}

void LogWindow::Append(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    partialLine += bytes;
    const int end = partialLine.lastIndexOf('\n');
    if (end < 0)
        return;
    const QString lines = QString::fromUtf8(partialLine.constData(), end);
    partialLine.remove(0, end + 1);
    // A reader who scrolled up keeps the place; at the end the window follows.
    QScrollBar *bar = text->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const int kept = bar->value();
    text->appendPlainText(lines);
    bar->setValue(atEnd ? bar->maximum() : kept);
}

void LogWindow::SlotOpenFolderClicked()
{
    const QString folder = QFileInfo(logPath).absolutePath();
    folderProblem = QDesktopServices::openUrl(QUrl::fromLocalFile(folder))
        ? QString()
        : tr("The folder %1 cannot be opened.").arg(QDir::toNativeSeparators(folder));
    ShowStatus();
}
