// The Add Device dialog with real widgets on the offscreen platform.
#include "dialogs/AddDevice.h"
#include "dialogs/ServerNameDelegate.h"
#include "dialogs/ServerAddress.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Drives the dialog as a user would, through child widgets found by object name, and checks the
// widgets and the DeviceRegistry behind them. Each test function and data row gets a new registry
// and dialog from init(), so nothing carries over. SlotUpdateDeviceList() brings the unsaved
// records of the registry into the address box, and OK writes the entered account, time and print
// queue to the record of the typed address. In the edit state OK leaves the registry alone and the
// getters return what was entered. The order of the names below matters, since visibleWidgets()
// reports in it.
const QStringList kAllWidgets
    = {QStringLiteral("lbTips"),     QStringLiteral("lbServer"),   QStringLiteral("label"),
       QStringLiteral("cbbIp"),      QStringLiteral("label_2"),    QStringLiteral("label_3"),
       QStringLiteral("leUserName"), QStringLiteral("lePassword"), QStringLiteral("lbTime"),
       QStringLiteral("sbTime"),     QStringLiteral("lbPrintQueue"), QStringLiteral("cbbPrintQueue"),
       QStringLiteral("okButton"),   QStringLiteral("cancelButton")};

} // namespace

class TestAddDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void construction();
    void stateVisibility_data();
    void stateVisibility();
    void loadingClearsInput();
    void showClearsListButKeepsFields();
    void listUpdateShowsFoundServersOnce();
    void listUpdateIgnoredWhileEditing();
    void choosingFillsAccount();
    void okWithEmptyAddress();
    void okWithNewAddress();
    void okWithFoundAddressKeepsItsFields();
    void okInEditState();
    void cancelRejects();
    void canonicalIpv4_data();
    void canonicalIpv4();
    void typedAddress_data();
    void typedAddress();
    void refusedAddressKeepsExecRunning();
    void languageChangeRetranslates();
    void foundServersShowTheirNames();
    void editNamesItsServer_data();
    void editNamesItsServer();
    void occupancyTimeChosenWithAccount_data();
    void occupancyTimeChosenWithAccount();
    void printQueueChoice_data();
    void printQueueChoice();
    void newServerTakesChosenPrintQueue();

private:
    // Both the type and the name must match, or findChild() gives null; the assertion, where
    // assertions are built in, stops there and not at some later use of the pointer.
    template <typename T>
    T *child(const char *name) const
    {
        T *pWidget = dialog->findChild<T *>(QLatin1String(name));
        Q_ASSERT(pWidget != nullptr);
        return pWidget;
    }
    QStringList visibleWidgets() const;
    QStringList entries() const;
    // The click is delivered before mouseClick() returns, so a test can check the outcome on the
    // next line.
    void clickOk() { QTest::mouseClick(child<QPushButton>("okButton"), Qt::LeftButton); }

    // Declared before the dialog, so that the implicit destruction, which runs in reverse, also
    // takes the dialog first.
    std::unique_ptr<DeviceRegistry> registry;
    std::unique_ptr<AddDevice> dialog;
};

void TestAddDevice::init()
{
    registry = std::make_unique<DeviceRegistry>();
    dialog = std::make_unique<AddDevice>(registry.get());
}

void TestAddDevice::cleanup()
{
    // The dialog was built with a plain pointer to the registry, so it has to go before it.
    dialog.reset();
    registry.reset();
}

// Asks isHidden() and not isVisible(): the children of a dialog that was never shown are all
// invisible, while isHidden() still tells which of them were hidden on their own. That lets the
// state tests run without showing the dialog.
QStringList TestAddDevice::visibleWidgets() const
{
    QStringList visible;
    for (const QString &name : kAllWidgets)
        if (!dialog->findChild<QWidget *>(name)->isHidden())
            visible << name;
    return visible;
}

// Item texts in list order; the text in the edit field is not part of them.
QStringList TestAddDevice::entries() const
{
    QStringList texts;
    const QComboBox *pBox = child<QComboBox>("cbbIp");
    for (int i = 0; i < pBox->count(); ++i)
        texts << pBox->itemText(i);
    return texts;
}

void TestAddDevice::construction()
{
    QCOMPARE(dialog->objectName(), QStringLiteral("AddDevice"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Device"));
    QCOMPARE(dialog->size(), QSize(287, 186));
    QVERIFY(dialog->windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(dialog->parentWidget() == nullptr);
    QCOMPARE(child<QLineEdit>("lePassword")->echoMode(), QLineEdit::Password);
    // The constructor's text has blanks between its dots. The form's own text is "Loading...",
    // which languageChangeRetranslates() meets after a change of language.
    QCOMPARE(child<QLabel>("lbTips")->text(), QStringLiteral("Loading. . ."));
    QVERIFY(child<QComboBox>("cbbIp")->isEditable());
    QVERIFY(!dialog->IsEditState());
    QVERIFY(child<QLabel>("lbAddressError")->isHidden());
}

void TestAddDevice::stateVisibility_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<bool>("editing");
    // Drops lbTips and lbServer, the first two names, and leaves the twelve from "label" on.
    // Reordering kAllWidgets would change what this row expects.
    const QStringList input = kAllWidgets.mid(2);
    QTest::newRow("input") << "input" << input << false;
    // The search can be cancelled.
    QTest::newRow("loading") << QStringLiteral("loading") << QStringList{QStringLiteral("lbTips"), QStringLiteral("cancelButton")} << false;
    // Only "edit" is run here, on a new dialog, so the row relies on the constructor leaving the
    // account rows and the buttons shown. Against the input state, the address row is gone and
    // lbServer has come in.
    QTest::newRow("edit after input") << "edit"
                                      << QStringList{QStringLiteral("lbServer"),    QStringLiteral("label_2"),
                                                     QStringLiteral("label_3"),     QStringLiteral("leUserName"),
                                                     QStringLiteral("lePassword"),  QStringLiteral("lbTime"),
                                                     QStringLiteral("sbTime"),      QStringLiteral("lbPrintQueue"),
                                                     QStringLiteral("cbbPrintQueue"), QStringLiteral("okButton"),
                                                     QStringLiteral("cancelButton")}
                                      << true;
    // The edit state leaves the account rows and buttons as the state before left them.
    QTest::newRow("edit after loading") << QStringLiteral("loading,edit")
                                        << QStringList{QStringLiteral("lbServer"), QStringLiteral("cancelButton")}
                                        << true;
    // Going back must restore the address row, hide the server label again and end the edit state.
    QTest::newRow("input after edit") << "edit,input" << input << false;
}

void TestAddDevice::stateVisibility()
{
    QFETCH(QString, state);
    QFETCH(QStringList, visible);
    QFETCH(bool, editing);
    // Lives outside the loop so that the pointer handed over by an edit step stays valid through
    // the steps after it.
    DeviceInfo record;
    // "loading,edit" calls SetLoadingState() and then SetEditState(); only the state after the
    // last step is compared.
    for (const QString &step : state.split(QLatin1Char(','))) {
        if (step == QLatin1String("input"))
            dialog->SetInputState();
        else if (step == QLatin1String("loading"))
            dialog->SetLoadingState();
        else
            dialog->SetEditState(&record);
    }
    // The comparison includes the order, so a new data row has to list its names as kAllWidgets
    // does.
    QCOMPARE(visibleWidgets(), visible);
    QCOMPARE(dialog->IsEditState(), editing);
}

void TestAddDevice::loadingClearsInput()
{
    child<QComboBox>("cbbIp")->addItems({QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.2")});
    child<QLineEdit>("leUserName")->setText(QStringLiteral("u"));
    child<QLineEdit>("lePassword")->setText(QStringLiteral("p"));
    dialog->SetLoadingState();
    QCOMPARE(child<QComboBox>("cbbIp")->count(), 0);
    QVERIFY(child<QLineEdit>("leUserName")->text().isEmpty());
    QVERIFY(child<QLineEdit>("lePassword")->text().isEmpty());
}

void TestAddDevice::showClearsListButKeepsFields()
{
    // A new record is not saved yet, which makes it a found server that the list update takes in.
    for (int i = 1; i <= 5; ++i)
        registry->getOrInsert(QStringLiteral("192.0.2.%1").arg(i)).userName = QStringLiteral("found%1").arg(i);
    dialog->SlotUpdateDeviceList();
    QCOMPARE(child<QComboBox>("cbbIp")->count(), 5);
    // Typed after the update, because the update makes the first entry current and fills in that
    // server's account.
    child<QLineEdit>("leUserName")->setText(QStringLiteral("typed user"));
    child<QLineEdit>("lePassword")->setText(QStringLiteral("typed pw"));

    // Showing the dialog empties the address box, which changes its current entry and its text.
    // That change must not spill over into the account fields.
    dialog->show();
    QCOMPARE(child<QComboBox>("cbbIp")->count(), 0);
    QVERIFY(child<QComboBox>("cbbIp")->currentText().isEmpty());
    QCOMPARE(child<QLineEdit>("leUserName")->text(), QStringLiteral("typed user"));
    QCOMPARE(child<QLineEdit>("lePassword")->text(), QStringLiteral("typed pw"));
}

void TestAddDevice::listUpdateShowsFoundServersOnce()
{
    DeviceInfo &added = registry->getOrInsert(QStringLiteral("192.0.2.10"));
    added.saved = true;
    DeviceInfo &found = registry->getOrInsert(QStringLiteral("192.0.2.11"));
    found.userName = QStringLiteral("finder");
    found.password = QStringLiteral("foundpw");
    dialog->SlotUpdateDeviceList();
    dialog->SlotUpdateDeviceList();
    QCOMPARE(entries(), QStringList{QStringLiteral("192.0.2.11")});
    QCOMPARE(child<QComboBox>("cbbIp")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>("leUserName")->text(), QStringLiteral("finder"));
    QCOMPARE(child<QLineEdit>("lePassword")->text(), QStringLiteral("foundpw"));

    // A later server is appended; the first entry becomes current again.
    registry->getOrInsert(QStringLiteral("192.0.2.12"));
    // Clears the choice, so that the check below proves that the update itself makes the first
    // entry current.
    child<QComboBox>("cbbIp")->setCurrentIndex(-1);
    dialog->SlotUpdateDeviceList();
    QCOMPARE(entries(), (QStringList{QStringLiteral("192.0.2.11"), QStringLiteral("192.0.2.12")}));
    QCOMPARE(child<QComboBox>("cbbIp")->currentText(), QStringLiteral("192.0.2.11"));
}

void TestAddDevice::listUpdateIgnoredWhileEditing()
{
    DeviceInfo edited;
    edited.userName = QStringLiteral("editing");
    edited.password = QStringLiteral("editpw");
    // Without the edit state this server would be listed and its account would replace the edited
    // one; the two checks at the end would both notice.
    registry->getOrInsert(QStringLiteral("192.0.2.20")).userName = QStringLiteral("someone else");
    dialog->SetEditState(&edited);
    dialog->SlotUpdateDeviceList();
    QCOMPARE(child<QComboBox>("cbbIp")->count(), 0);
    QCOMPARE(dialog->GetUserInfo(), qMakePair(QStringLiteral("editing"), QStringLiteral("editpw")));
}

void TestAddDevice::choosingFillsAccount()
{
    DeviceInfo &known = registry->getOrInsert(QStringLiteral("192.0.2.30"));
    known.userName = QStringLiteral("known");
    known.password = QStringLiteral("knownpw");
    child<QLineEdit>("leUserName")->setText(QStringLiteral("before"));
    child<QLineEdit>("lePassword")->setText(QStringLiteral("beforepw"));
    QComboBox *pBox = child<QComboBox>("cbbIp");

    QTest::keyClicks(pBox, QStringLiteral("192.0.2.3"));
    QCOMPARE(dialog->GetUserInfo(), qMakePair(QStringLiteral("before"), QStringLiteral("beforepw")));
    QTest::keyClicks(pBox, QStringLiteral("0"));
    QCOMPARE(dialog->GetUserInfo(), qMakePair(QStringLiteral("known"), QStringLiteral("knownpw")));
}

void TestAddDevice::okWithEmptyAddress()
{
    // A found server that nobody chose: it has to stay unsaved when OK is pressed with an empty
    // address.
    registry->getOrInsert(QStringLiteral("192.0.2.40"));
    dialog->show();
    // An empty address is no error: the dialog closes as accepted, and no record is added or
    // marked saved.
    clickOk();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(registry->size(), std::size_t(1));
    QVERIFY(!registry->find(QStringLiteral("192.0.2.40"))->saved);
}

void TestAddDevice::okWithNewAddress()
{
    // Comes before the address is entered, since showing the dialog empties the box.
    dialog->show();
    child<QComboBox>("cbbIp")->setEditText(QStringLiteral("192.0.2.50"));
    child<QLineEdit>("leUserName")->setText(QStringLiteral("bob"));
    child<QLineEdit>("lePassword")->setText(QString::fromUtf8("秘密"));
    clickOk();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->GetIp(), QStringLiteral("192.0.2.50"));
    const DeviceInfo *pRecord = registry->find(QStringLiteral("192.0.2.50"));
    QVERIFY(pRecord != nullptr);
    // A record built by default supplies the values expected of the fields that nobody filled in.
    const DeviceInfo defaults;
    QVERIFY(pRecord->saved);
    QCOMPARE(pRecord->userName, QStringLiteral("bob"));
    QCOMPARE(pRecord->password, QString::fromUtf8("秘密"));
    QCOMPARE(pRecord->ip, QStringLiteral("192.0.2.50"));
    QCOMPARE(pRecord->state, defaults.state);
    // OK writes the time as well, so this holds as long as the untouched spin box starts at the
    // default of DeviceInfo.
    QCOMPARE(pRecord->time, defaults.time);
    QCOMPARE(pRecord->device, defaults.device);
    QCOMPARE(pRecord->mac, defaults.mac);
    QVERIFY(!pRecord->attached && !pRecord->awaitingReply && !pRecord->refreshRow);
}

void TestAddDevice::okWithFoundAddressKeepsItsFields()
{
    DeviceInfo &found = registry->getOrInsert(QStringLiteral("192.0.2.60"));
    found.ip = QStringLiteral("192.0.2.60");
    found.mac = QStringLiteral("AA:BB");
    found.device = QStringLiteral("Lobby");
    dialog->show();
    dialog->SlotUpdateDeviceList();
    child<QLineEdit>("leUserName")->setText(QStringLiteral("carol"));
    child<QLineEdit>("lePassword")->setText(QStringLiteral("pw"));
    clickOk();
    QCOMPARE(registry->size(), std::size_t(1));
    // Read through the reference taken before OK: the same record must have been updated in place,
    // with the MAC address and the name that the search reported still there.
    QVERIFY(found.saved);
    QCOMPARE(found.userName, QStringLiteral("carol"));
    QCOMPARE(found.password, QStringLiteral("pw"));
    QCOMPARE(found.mac, QStringLiteral("AA:BB"));
    QCOMPARE(found.device, QStringLiteral("Lobby"));
}

void TestAddDevice::okInEditState()
{
    DeviceInfo &record = registry->getOrInsert(QStringLiteral("192.0.2.70"));
    record.saved = true;
    record.userName = QStringLiteral("old");
    record.password = QStringLiteral("oldpw");
    dialog->SetEditState(&record);
    dialog->show();
    QCOMPARE(dialog->GetUserInfo(), qMakePair(QStringLiteral("old"), QStringLiteral("oldpw")));
    child<QLineEdit>("lePassword")->setText(QStringLiteral("newpw"));
    clickOk();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The getters go on answering after the dialog has closed, so the caller can fetch the edited
    // account then.
    QCOMPARE(dialog->GetUserInfo(), qMakePair(QStringLiteral("old"), QStringLiteral("newpw")));
    // The window applies the edit; the dialog leaves the registry alone.
    QCOMPARE(registry->size(), std::size_t(1));
    QCOMPARE(record.password, QStringLiteral("oldpw"));
}

void TestAddDevice::cancelRejects()
{
    dialog->show();
    child<QComboBox>("cbbIp")->setEditText(QStringLiteral("192.0.2.80"));
    QTest::mouseClick(child<QPushButton>("cancelButton"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    // Typing an address looks it up but must not create a record for it; an insert during the
    // lookup would show here even though the dialog was cancelled.
    QVERIFY(registry->empty());
}

void TestAddDevice::canonicalIpv4_data()
{
    // An empty "address" column means that the text is refused.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "192.168.1.10" << "192.168.1.10";
    QTest::newRow("blanks around") << " \t10.0.0.7 " << "10.0.0.7";
    // The two ends of the range pass: the form of the address is judged, not whether a server
    // could have it.
    QTest::newRow("edges") << "0.0.0.0" << "0.0.0.0";
    QTest::newRow("top") << "255.255.255.255" << "255.255.255.255";
    QTest::newRow("three parts") << "10.0.0" << "";
    QTest::newRow("two parts") << "10.1" << "";
    // Some parsers read a leading zero as octal, which makes 010 the number 8, and others read 10;
    // refusing it avoids the choice.
    QTest::newRow("leading zero") << "010.0.0.7" << "";
    QTest::newRow("part too big") << "300.1.1.1" << "";
    QTest::newRow("prefix") << "10.0.0.7/24" << "";
    QTest::newRow("host name") << "host.lan" << "";
    // Blanks are dropped at the ends only; one inside the address makes it invalid.
    QTest::newRow("blank inside") << "10.0. 0.7" << "";
    QTest::newRow("IPv6") << "::1" << "";
    // Refused although an IPv4 address is embedded in it: the dotted form is the one accepted.
    QTest::newRow("mapped IPv4") << "::ffff:10.0.0.7" << "";
    // Nothing typed gives the same empty result as a refusal, yet the dialog accepts an empty box
    // and refuses a bad address, so the result alone cannot tell the two apart.
    QTest::newRow("empty") << "" << "";
}

void TestAddDevice::canonicalIpv4()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QCOMPARE(CanonicalIpv4(typed), address);
}

void TestAddDevice::typedAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("recorded"); // empty: refused
    QTest::newRow("blanks trimmed") << " 10.0.0.7 " << "10.0.0.7";
    QTest::newRow("three parts") << "10.0.0" << "";
    QTest::newRow("host name") << "host.lan" << "";
    QTest::newRow("prefix") << "10.0.0.7/24" << "";
    QTest::newRow("part too big") << "300.1.1.1" << "";
}

void TestAddDevice::typedAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, recorded);
    QLabel *pError = child<QLabel>("lbAddressError");
    dialog->show();
    child<QComboBox>("cbbIp")->setEditText(typed);
    clickOk();
    if (!recorded.isEmpty()) {
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->GetIp(), recorded);
        QVERIFY(registry->find(recorded) != nullptr);
        QCOMPARE(registry->find(recorded)->ip, recorded);
        QCOMPARE(registry->size(), std::size_t(1));
        return;
    }
    // A refusal leaves the dialog open, adds no record and shows a message.
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->result() != QDialog::Accepted);
    QVERIFY(registry->empty());
    QVERIFY(!pError->isHidden());
    QVERIFY(!pError->text().isEmpty());
    // Correcting the address hides the message, and OK then goes through.
    child<QComboBox>("cbbIp")->setEditText(QStringLiteral("10.0.0.8"));
    QVERIFY(pError->isHidden());
    clickOk();
    QVERIFY(!dialog->isVisible());
    QVERIFY(registry->find(QStringLiteral("10.0.0.8")) != nullptr);
}

void TestAddDevice::refusedAddressKeepsExecRunning()
{
    bool stayedOpen = false;
    // The zero timer fires once exec() runs its event loop, after exec() has shown the dialog and
    // thereby emptied the address box. The dialog is the context object of both timers, so the
    // later one is dropped with it in cleanup() and cannot reach into another test.
    QTimer::singleShot(0, dialog.get(), [this, &stayedOpen] {
        child<QComboBox>("cbbIp")->setEditText(QStringLiteral("host.lan"));
        clickOk();
        // Only noted here and verified after exec(): a failed QVERIFY would merely return from the
        // lambda and skip the clicks that end the dialog.
        stayedOpen = dialog->isVisible();
        child<QComboBox>("cbbIp")->setEditText(QStringLiteral("192.0.2.90"));
        clickOk();
    });
    // Ends a run that the clicks did not end, so the test cannot hang.
    QTimer::singleShot(5000, dialog.get(), &QDialog::reject);
    QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    QVERIFY(stayedOpen);
    QCOMPARE(dialog->GetIp(), QStringLiteral("192.0.2.90"));
    QVERIFY(registry->find(QStringLiteral("192.0.2.90")) != nullptr);
    QVERIFY(registry->find(QStringLiteral("host.lan")) == nullptr);
}

void TestAddDevice::languageChangeRetranslates()
{
    // A translator removes itself from the application when it is destroyed, so a check that fails
    // halfway does not leave the later tests in Chinese.
    QTranslator chinese;
    // The build has to define ZARN_TEST_QM as a string literal that names the compiled
    // translation.
    QVERIFY(chinese.load(QStringLiteral(ZARN_TEST_QM)));
    QLabel *pTips = child<QLabel>("lbTips");

    // The language change is posted: wait (bounded) until it has reached the dialog.
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    // Once the first text has changed, the others can be compared without waiting, as one
    // retranslation sets them all.
    QTRY_COMPARE(pTips->text(), QString::fromUtf8("搜索设备中。。。"));
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("添加设备"));
    QCOMPARE(child<QPushButton>("okButton")->text(), QString::fromUtf8("确定"));
    QCOMPARE(child<QLabel>("label")->text(), QStringLiteral("IP:"));

    // Back in English the label reads the form's text, no longer the constructor's.
    QVERIFY(QCoreApplication::removeTranslator(&chinese));
    QTRY_COMPARE(pTips->text(), QStringLiteral("Loading..."));
    // The title falls back in the same way: "Dialog" is the form's text, while "Add Device" came
    // from the constructor.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(child<QLabel>("label_2")->text(), QStringLiteral("Account:"));
}

void TestAddDevice::occupancyTimeChosenWithAccount_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("five minutes") << "300" << 300;
    QTest::newRow("no limit") << "0" << 0;
    // A record may store no limit as "0" or as "-1"; the dialog shows and returns 0 for both.
    QTest::newRow("stored no limit") << "-1" << 0;
}

void TestAddDevice::occupancyTimeChosenWithAccount()
{
    QFETCH(QString, stored);
    QFETCH(int, shown);
    auto *time = child<QSpinBox>("sbTime");
    DeviceInfo record;
    record.time = stored;
    dialog->SetEditState(&record);
    // At 0 the spin box displays words in place of the number, while GetTime() still gives the
    // number.
    QCOMPARE(dialog->GetTime(), shown);
    if (shown == 0)
        QCOMPARE(time->text(), QStringLiteral("Without limit"));

    // A new server takes the time typed beside its account; a new search starts from the default.
    dialog->SetLoadingState();
    QCOMPARE(dialog->GetTime(), 500);
    // Leaves the edit state, in which OK would add no record, and brings back the fields and the
    // OK button that the loading state hid.
    dialog->SetInputState();
    dialog->show();
    child<QComboBox>("cbbIp")->setEditText(QStringLiteral("192.0.2.51"));
    time->setValue(120);
    clickOk();
    // The record keeps the seconds as text, so the 120 of the spin box arrives as "120".
    QCOMPARE(registry->find(QStringLiteral("192.0.2.51"))->time, QStringLiteral("120"));
}

void TestAddDevice::printQueueChoice_data()
{
    QTest::addColumn<QStringList>("queues");
    QTest::addColumn<bool>("printSystem");
    QTest::addColumn<QString>("linked");
    QTest::addColumn<QStringList>("items");
    const QStringList two{QStringLiteral("Back"), QStringLiteral("Front")};
    // "none" is an entry of the box itself, placed before the queues; with no linked queue it is
    // the choice.
    QTest::newRow("none by default") << two << true << QString() << QStringList{QStringLiteral("none"), QStringLiteral("Back"), QStringLiteral("Front")};
    QTest::newRow("linked queue chosen") << two << true << QStringLiteral("Front")
                                         << QStringList{QStringLiteral("none"), QStringLiteral("Back"), QStringLiteral("Front")};
    // "Old" is not among the queues that were passed in. It is appended at the end and stays
    // chosen, so editing another field does not silently lose the link.
    QTest::newRow("linked queue gone stays listed") << two << true << QStringLiteral("Old")
                                                    << QStringList{QStringLiteral("none"), QStringLiteral("Back"),
                                                                   QStringLiteral("Front"), QStringLiteral("Old")};
    // Without a print system a single entry with a message takes the place of "none" and the
    // queues.
    QTest::newRow("no print system") << QStringList() << false << QString()
                                     << QStringList{QStringLiteral("no print system found")};
}

void TestAddDevice::printQueueChoice()
{
    QFETCH(QStringList, queues);
    QFETCH(bool, printSystem);
    QFETCH(QString, linked);
    QFETCH(QStringList, items);
    // The queues are filled in before the record is edited here; the second call below covers the
    // other order, where the box is refilled under a choice already made.
    dialog->SetPrintQueues(queues, printSystem);
    DeviceInfo record;
    record.printQueue = linked;
    dialog->SetEditState(&record);
    auto *box = child<QComboBox>("cbbPrintQueue");
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, items);
    // For "none" and for the message about the print system the getter must return an empty string
    // and not the words shown.
    QCOMPARE(dialog->GetPrintQueue(), linked);
    // A fresh list keeps the choice; a new search starts from none.
    dialog->SetPrintQueues(queues, printSystem);
    QCOMPARE(dialog->GetPrintQueue(), linked);
    dialog->SetLoadingState();
    QCOMPARE(dialog->GetPrintQueue(), QString());
}

void TestAddDevice::newServerTakesChosenPrintQueue()
{
    dialog->SetPrintQueues({QStringLiteral("Back"), QStringLiteral("Front")}, true);
    // Showing the dialog empties the address box but has to keep the queues, or "Front" could not
    // be chosen below.
    dialog->show();
    child<QComboBox>("cbbIp")->setEditText(QStringLiteral("192.0.2.52"));
    child<QComboBox>("cbbPrintQueue")->setCurrentText(QStringLiteral("Front"));
    clickOk();
    QCOMPARE(registry->find(QStringLiteral("192.0.2.52"))->printQueue, QStringLiteral("Front"));
}

void TestAddDevice::foundServersShowTheirNames()
{
    DeviceInfo &named = registry->getOrInsert(QStringLiteral("192.0.2.31"));
    named.ip = QStringLiteral("192.0.2.31");
    named.device = QStringLiteral("PS-Front-Desk");
    registry->getOrInsert(QStringLiteral("192.0.2.32")).ip = QStringLiteral("192.0.2.32"); // no name reported
    dialog->SlotUpdateDeviceList();
    auto *box = child<QComboBox>("cbbIp");
    // The name exists only in what the delegate displays, while the item text remains the bare
    // address, so the test has to ask the delegate.
    auto *delegate = qobject_cast<ServerNameDelegate *>(box->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->DisplayedText(box->model()->index(0, 0)), QStringLiteral("PS-Front-Desk (192.0.2.31)"));
    QCOMPARE(delegate->DisplayedText(box->model()->index(1, 0)), QStringLiteral("192.0.2.32"));
    // The value stays the address.
    QCOMPARE(entries(), (QStringList{QStringLiteral("192.0.2.31"), QStringLiteral("192.0.2.32")}));
    QCOMPARE(dialog->GetIp(), QStringLiteral("192.0.2.31"));
    // The list has to be widened on purpose: a width taken from the item texts would fit the
    // address and cut off the name before it.
    QVERIFY(box->view()->minimumWidth() >= box->fontMetrics().horizontalAdvance(QStringLiteral("PS-Front-Desk (192.0.2.31)")));
}

void TestAddDevice::editNamesItsServer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("named") << "PS-Lab" << "Server: PS-Lab (192.0.2.40)";
    QTest::newRow("named by its address") << "192.0.2.40" << "Server: 192.0.2.40";
}

void TestAddDevice::editNamesItsServer()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    DeviceInfo record;
    record.ip = QStringLiteral("192.0.2.40");
    record.device = name;
    dialog->SetEditState(&record);
    QCOMPARE(child<QLabel>("lbServer")->text(), shown);
    QVERIFY(!child<QLabel>("lbServer")->isHidden());
    // The label belongs to the edit state; going back to entering an address must hide it, or it
    // would name a server that is no longer being edited.
    dialog->SetInputState();
    QVERIFY(child<QLabel>("lbServer")->isHidden());
}

// Supplies the application object that the widgets, the timers and the posted language change
// depend on.
QTEST_MAIN(TestAddDevice)
#include "tst_AddDevice.moc"
