// Settings → Start at login: the program's entry among those the desktop starts at login.

#include "app/ZarnVirtualUSB.h"
#include "app/login/LoginStart.h"
#include "core/ZarnLog.h"
#include "ui_ZarnVirtualUSB.h"

#include <QCoreApplication>
#include <QSignalBlocker>

void ZarnVirtualUSB::ConnectStartAtLogin()
{
    // The entry itself is the setting: what the desktop will start is what the box shows.
    ui->actionStartAtLogin->setChecked(LoginStart::IsOn());
    connect(ui->actionStartAtLogin, &QAction::toggled, this, &ZarnVirtualUSB::SetStartAtLogin);
}

void ZarnVirtualUSB::SetStartAtLogin(bool bOn)
{
    if (LoginStart::Set(bOn, QCoreApplication::applicationFilePath().toStdString())) {
        ZINFO() << (bOn ? "The program starts at login" : "The program no longer starts at login");
        return;
    }
    ZINFO() << "The start at login could not be changed";
    const QSignalBlocker quiet(ui->actionStartAtLogin);
    ui->actionStartAtLogin->setChecked(LoginStart::IsOn());
    Notices::Warn(this, tr("Warning"), tr("The program's start at login could not be changed."));
}
