#include "tests/window/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QHostInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The window as the user first sees it.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formAsDesigned();
    void tableConfigured();
};

void TestMainWindowForm::formAsDesigned()
{
    WindowFixture fixture;
    ZarnVirtualUSB &window = fixture.Window();
    QCOMPARE(window.objectName(), QStringLiteral("ZarnVirtualUSBClass"));
    QCOMPARE(window.size(), QSize(648, 288));

    auto *name = window.findChild<QLabel *>(QStringLiteral("lbComputerName"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Computer Name: ") + QHostInfo::localHostName());
    QCOMPARE(name->minimumWidth(), 300);
    QVERIFY(name->font().bold());
    QCOMPARE(name->font().pointSize(), 12);

    QCOMPARE(fixture.Button("btnAdd")->text(), QStringLiteral("Add"));
    QCOMPARE(fixture.Button("btnDel")->text(), QStringLiteral("Delete"));
    QVERIFY(fixture.AddressBox());

    auto *settings = window.findChild<QMenu *>(QStringLiteral("menuSettings"));
    auto *language = window.findChild<QMenu *>(QStringLiteral("menuLanguage"));
    QVERIFY(settings && language);
    QCOMPARE(settings->title(), QStringLiteral("Settings"));
    QCOMPARE(language->title(), QStringLiteral("Language"));
    const QList<QAction *> actions = language->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->objectName(), QStringLiteral("actionEnglish"));
    QCOMPARE(actions[1]->objectName(), QStringLiteral("actionChinese"));
    QVERIFY(actions[0]->isCheckable() && actions[1]->isCheckable());
    QCOMPARE(actions[0]->actionGroup(), actions[1]->actionGroup());
    QVERIFY(actions[0]->actionGroup()->isExclusive());
    // The stored language is applied at start: English unless the system speaks Chinese.
    QCOMPARE(actions[0]->isChecked() || actions[1]->isChecked(), true);
}

void TestMainWindowForm::tableConfigured()
{
    WindowFixture fixture;
    QTableWidget *table = fixture.Table();
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(!table->showGrid());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

QTEST_MAIN(TestMainWindowForm)
#include "tst_MainWindowForm.moc"
