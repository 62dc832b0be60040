#pragma once
// Settings -> Show log: the program's log in a window of its own, read-only, following the
// file as lines are added (and on into the new file when it rotates), with a button that
// opens the folder that holds it. It needs no other program: a desktop without a viewer
// for text files still shows the log.

#include "core/RotatingLogFile.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class LogWindow : public QWidget
{
    Q_OBJECT

public:
    // `logFile` (may be null) tells why the log is not written any more, if it is not.
    LogWindow(const QString &strLogPath, const RotatingLogFile *logFile, QWidget *parent = nullptr);

    // How often the file is looked at while the window is shown.
    static constexpr int kFollowMs = 500;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void SlotReadNewLines();
    void SlotOpenFolderClicked();

private:
    void Retranslate();
    void ShowStatus();
    void Append(const QByteArray &bytes);

    const QString logPath;
    const RotatingLogFile *const writer;
    QLabel *pathLabel;
    QLabel *statusLabel;
    QPlainTextEdit *text;
    QPushButton *openFolderButton;
    QPushButton *closeButton;
    QTimer followTimer;
    qint64 offset = 0;       // how much of the file is shown
    QByteArray partialLine;  // the end of the file after its last line break
    bool unreadable = false;
    QString folderProblem;
};
