/*
 * Operates a modal dialog from a repeating timer, because the click that opens it blocks until it
 * closes. Each tick looks at the dialog's state and either waits, cancels on timeout, or fills in
 * the fields and confirms once. The timer callback writes into the result that the function
 * returns after the click.
 */
#include "tests/system/AddDialogDriver.h"

#include "app/ZarnVirtualUSB.h"
#include "dialogs/AddDevice.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

AddDialogResult AddThroughDialog(ZarnVirtualUSB &window, const QString &ip, const QString &password, int timeoutMs)
{
    AddDialogResult result;
    QElapsedTimer clock;
    QTimer driver;
    driver.setInterval(100);
    // Capturing locals by reference works because the function stays on the stack, inside the
    // click, while the ticks run.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        AddDevice *dialog = window.AddDeviceDialog();
        if (!dialog->isVisible())
            return;
        // Checked before the search state, so a search that never ends is cancelled too; accepted
        // then stays false and listed empty.
        if (clock.elapsed() > timeoutMs) {
            driver.stop();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
            return;
        }
        if (dialog->findChild<QLabel *>(QStringLiteral("lbTips"))->isVisible()) {
            result.sawLoading = true;
            return;
        }
        // Stopped before the input starts, so no later tick can fill in the dialog again.
        driver.stop();
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cbbIp"));
        for (int i = 0; i < box->count(); ++i)
            result.listed << box->itemText(i);
        // An address missing from the list gives -1 and is entered as text instead.
        const int index = box->findText(ip);
        if (index >= 0)
            box->setCurrentIndex(index);
        else
            box->setCurrentText(ip);
        result.filledUserName = dialog->findChild<QLineEdit *>(QStringLiteral("leUserName"))->text();
        if (!password.isEmpty()) {
            auto *passwordEdit = dialog->findChild<QLineEdit *>(QStringLiteral("lePassword"));
            // keyClicks types into the existing text, so a prefilled password has to go first.
            passwordEdit->clear();
            QTest::keyClicks(passwordEdit, password);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        // The click is handled before mouseClick returns, so a dialog still visible here did not
        // accept the input.
        result.accepted = !dialog->isVisible();
    });
    clock.start();
    driver.start();
    // Add runs the dialog modally: this click returns when the dialog is closed.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
    return result;
}
