#pragma once
// The record of one print server, as the program knows it.

#include <QMetaType>
#include <QString>

enum DeviceState : qint32 {
    Free = 0,
    Offline = 1,
    LoginFailed = 2,
    OccupiedBySelf = 3,
    OccupiedByOther = 4,
    Busy = 5,
};

// Why a stored server has no password yet: nothing is sent to it until it has.
enum class PasswordWait : qint8 {
    None,
    Store,  // the secret store has not given it yet (not answered, or not asked yet)
    Unlock, // it is in a locked keyring
};

// The account every server ships with.
inline const QString &DefaultUserName()
{
    static const QString name = QStringLiteral("admin");
    return name;
}

// The servers' factory password, a build setting.
const QString &DefaultDevicePassword();

struct DeviceInfo
{
    bool refreshRow = false;     // the row must be redrawn from this record
    bool awaitingReply = false;  // a state query is unanswered
    bool saved = false;          // added by the user: polled, shown, stored
    bool attached = false;       // the USB client was told to use the device
    bool selfUnlimited = false;  // this computer holds the device without limit
    bool otherUnlimited = false; // another computer holds it without limit
    bool keepAtEnd = false;      // this computer's hold is taken again at its end, never released
    PasswordWait passwordWait = PasswordWait::None;
    qint32 missedPolls = 0;
    qint32 pollPause = 0;
    qint32 state = Offline;
    QString userName = DefaultUserName();
    QString password = DefaultDevicePassword();
    QString device;
    QString ip;
    QString mac;
    QString csid;
    QString time = QString::number(500);
    QString printQueue;          // the print queue whose jobs take this device; empty: none
    bool printQueueMissing = false; // the print system answers but has no such queue (not stored)
    QString remainTime;
    QString occupiedIp;
    QString occupiedCpuName;

    bool WaitsForPassword() const { return passwordWait != PasswordWait::None; }
};

Q_DECLARE_METATYPE(DeviceInfo *)

// Registers "DeviceInfo *" (and "ELanguage", see app) with the meta-type system.
void RegisterDeviceMetaTypes();
