#include "dialogs/AddDevice.h"

#include "core/ServerLabel.h"
#include "core/ZarnLog.h"
#include "dialogs/CentredPlacement.h"
#include "dialogs/ServerAddress.h"
#include "dialogs/ServerNameDelegate.h"
#include "ui_AddDevice.h"

#include <QAbstractItemView>

#include <QLineEdit>

AddDevice::AddDevice(DeviceRegistry *pMapInfo, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AddDevice>())
    , registry(pMapInfo)
{
    ui->setupUi(this);
    setWindowTitle(tr("Add Device"));
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    ui->lePassword->setEchoMode(QLineEdit::Password);
    ui->lbTips->setText(tr("Loading. . ."));
    ui->lbAddressError->hide();
    ui->lbServer->hide();
    ui->cbbIp->setItemDelegate(new ServerNameDelegate(ui->cbbIp));
    FillPrintQueues();

    // After the form's own accept()/reject() connections, as the result is read after exec().
    connect(ui->cbbIp, &QComboBox::currentTextChanged, this, &AddDevice::SlotcbbIpCurrentTextChanged);
    connect(ui->okButton, &QPushButton::clicked, this, &AddDevice::SlotOkButtonClick);
    connect(ui->cancelButton, &QPushButton::clicked, this, &AddDevice::SlotCancelButtonClick);

    SetInputState();
}

AddDevice::~AddDevice() = default;

void AddDevice::SetLoadingState()
{
    state = State::Loading;
    ui->lbTips->show();
    ui->lbServer->hide();
    SetInputWidgetsVisible(false);
    // The search can be given up at once.
    ui->cancelButton->show();
    ui->lbAddressError->hide();
    ui->cbbIp->clear();
    ui->leUserName->clear();
    ui->lePassword->clear();
    ui->sbTime->setValue(DeviceInfo().time.toInt());
    ChoosePrintQueue(QString());
}

void AddDevice::SetInputState()
{
    state = State::Input;
    ui->lbTips->hide();
    ui->lbServer->hide();
    SetInputWidgetsVisible(true);
}

void AddDevice::SetEditState(DeviceInfo *pDeviceInfo)
{
    state = State::Edit;
    ui->lbTips->hide();
    ui->cbbIp->hide();
    ui->label->hide();
    ui->lbAddressError->hide();
    // The title says what is edited, this line of which server.
    editedServer = ServerLabel(pDeviceInfo->device, pDeviceInfo->ip);
    ShowEditedServer();
    ui->leUserName->setText(pDeviceInfo->userName);
    ui->lePassword->setText(pDeviceInfo->password);
    // A stored -1 shows as no limit too, which 0 asks for.
    ui->sbTime->setValue(qMax(0, pDeviceInfo->time.toInt()));
    ChoosePrintQueue(pDeviceInfo->printQueue);
}

void AddDevice::ShowEditedServer()
{
    ui->lbServer->setText(tr("Server: %1").arg(editedServer));
    ui->lbServer->setVisible(state == State::Edit);
}

void AddDevice::SetInputWidgetsVisible(bool bVisible)
{
    const QList<QWidget *> widgets = {ui->label,      ui->cbbIp,      ui->label_2, ui->label_3,  ui->leUserName,
                                      ui->lePassword, ui->lbTime,     ui->sbTime,  ui->okButton, ui->cancelButton,
                                      ui->lbPrintQueue, ui->cbbPrintQueue};
    for (QWidget *pWidget : widgets)
        pWidget->setVisible(bVisible);
}

bool AddDevice::IsEditState() const
{
    return state == State::Edit;
}

QString AddDevice::GetIp() const
{
    return ui->cbbIp->currentText().trimmed();
}

QPair<QString, QString> AddDevice::GetUserInfo() const
{
    return qMakePair(ui->leUserName->text(), ui->lePassword->text());
}

int AddDevice::GetTime() const
{
    return ui->sbTime->value();
}

void AddDevice::SetPrintQueues(const QStringList &queues, bool bPrintSystem)
{
    const QString chosen = GetPrintQueue();
    printQueues = queues;
    printSystem = bPrintSystem;
    FillPrintQueues();
    ChoosePrintQueue(chosen);
}

// "none" first, then the queues; a linked queue that is no longer there stays listed, so a
// scheduler that is away for a while does not undo the link.
void AddDevice::FillPrintQueues()
{
    ui->cbbPrintQueue->clear();
    ui->cbbPrintQueue->addItem(printSystem ? tr("none") : tr("no print system found"), QString());
    for (const QString &queue : printQueues)
        ui->cbbPrintQueue->addItem(queue, queue);
}

void AddDevice::ChoosePrintQueue(const QString &strQueue)
{
    int index = ui->cbbPrintQueue->findData(strQueue);
    if (index < 0) {
        ui->cbbPrintQueue->addItem(strQueue, strQueue);
        index = ui->cbbPrintQueue->count() - 1;
    }
    ui->cbbPrintQueue->setCurrentIndex(index);
}

QString AddDevice::GetPrintQueue() const
{
    return ui->cbbPrintQueue->currentData().toString();
}

bool AddDevice::AddressAcceptable() const
{
    if (state != State::Input)
        return true;
    const QString strIp = GetIp();
    return strIp.isEmpty() || !CanonicalIpv4(strIp).isEmpty();
}

void AddDevice::accept()
{
    if (!AddressAcceptable()) {
        ZINFO() << QStringLiteral("Refused server address \"%1\"").arg(ui->cbbIp->currentText());
        ui->lbAddressError->show();
        return;
    }
    ui->lbAddressError->hide();
    QDialog::accept();
}

void AddDevice::SlotUpdateDeviceList()
{
    // A search still running from an earlier Add must not replace the account
    // and password of the server being edited.
    if (state == State::Edit)
        return;
    for (const auto &entry : *registry) {
        if (entry.second.saved)
            continue;
        if (ui->cbbIp->findText(entry.first, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            ui->cbbIp->addItem(entry.first);
            ui->cbbIp->setItemData(ui->cbbIp->count() - 1, entry.second.device, ServerNameDelegate::kNameRole);
        }
    }
    // The list opens wide enough for its names.
    ui->cbbIp->view()->setMinimumWidth(ui->cbbIp->view()->sizeHintForColumn(0));
    if (ui->cbbIp->count() > 0) {
        ui->cbbIp->setCurrentIndex(0);
        FillUserInfo(ui->cbbIp->currentText());
    }
}

void AddDevice::SlotcbbIpCurrentTextChanged(QString strIp)
{
    ui->lbAddressError->hide();
    FillUserInfo(strIp);
}

void AddDevice::FillUserInfo(const QString &strIp)
{
    const DeviceInfo *pDeviceInfo = registry->find(strIp.trimmed());
    if (pDeviceInfo == nullptr)
        return;
    ui->leUserName->setText(pDeviceInfo->userName);
    ui->lePassword->setText(pDeviceInfo->password);
}

void AddDevice::SlotOkButtonClick()
{
    // Only the input state chooses an address; an edit changes its record through the window.
    if (state != State::Input)
        return;
    const QString strIp = GetIp();
    // accept() has already shown why a refused address was not taken.
    if (strIp.isEmpty() || !AddressAcceptable())
        return;
    DeviceInfo &deviceInfo = registry->getOrInsert(strIp);
    deviceInfo.saved = true;
    deviceInfo.ip = strIp;
    deviceInfo.userName = ui->leUserName->text();
    deviceInfo.password = ui->lePassword->text();
    deviceInfo.time = QString::number(ui->sbTime->value());
    deviceInfo.printQueue = GetPrintQueue();
    accept();
}

void AddDevice::SlotCancelButtonClick()
{
    close();
}

void AddDevice::SetAnchor(QWidget *window)
{
    anchor = window;
}

void AddDevice::showEvent(QShowEvent *)
{
    CentreOver(this, anchor);
    // Empty the edit text first, so clearing the list makes no other entry current
    // and the only look-up is the one for the empty text.
    ui->cbbIp->setEditText(QString());
    ui->cbbIp->clear();
    ui->lbAddressError->hide();
}

void AddDevice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ShowEditedServer();
        const QString chosen = GetPrintQueue();
        FillPrintQueues();
        ChoosePrintQueue(chosen);
    }
    QDialog::changeEvent(event);
}
