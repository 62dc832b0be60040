#pragma once
// The dialog that adds a server (input state, after a loading state during the
// search) or changes the account and password of a known one (edit state).
// It lists the servers found by searching from the registry and, on OK,
// records the account and password under the chosen address.

#include "core/DeviceRegistry.h"

#include <QDialog>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class AddDevice;
}

class AddDevice : public QDialog
{
    Q_OBJECT

public:
    explicit AddDevice(DeviceRegistry *pMapInfo, QWidget *parent = nullptr);
    ~AddDevice() override;

    void SetLoadingState();
    void SetInputState();
    void SetEditState(DeviceInfo *pDeviceInfo);
    // True from SetEditState until the next SetLoadingState or SetInputState.
    bool IsEditState() const;
    // Each showing opens centred over this window (the dialog itself has no parent).
    void SetAnchor(QWidget *window);

    // The chosen address without surrounding blanks.
    QString GetIp() const;
    // The account and the password as typed.
    QPair<QString, QString> GetUserInfo() const;
    // The occupancy time chosen, in seconds; 0 asks for no limit.
    int GetTime() const;
    // The print queues to choose from ("none" first); without a print system the choice
    // says so. The chosen queue stays chosen when it is still listed.
    void SetPrintQueues(const QStringList &queues, bool bPrintSystem);
    // The chosen print queue; empty for none.
    QString GetPrintQueue() const;

public Q_SLOTS:
    // In the input state an address that is not an exact IPv4 address keeps the
    // dialog open with a message; an empty one is accepted.
    void accept() override;

    // Lists the found, not yet added servers; ignored in the edit state.
    void SlotUpdateDeviceList();
    void SlotcbbIpCurrentTextChanged(QString strIp);
    void SlotOkButtonClick();
    void SlotCancelButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class State { Loading, Input, Edit };

    void SetInputWidgetsVisible(bool bVisible);
    void FillUserInfo(const QString &strIp);
    void ShowEditedServer();
    void ChoosePrintQueue(const QString &strQueue);
    void FillPrintQueues();
    // In the input state: the typed address is empty or an exact IPv4 address.
    bool AddressAcceptable() const;

    std::unique_ptr<Ui::AddDevice> ui;
    DeviceRegistry *registry;
    State state = State::Input;
    QPointer<QWidget> anchor;
    QString editedServer;
    QStringList printQueues;
    bool printSystem = false;
};
