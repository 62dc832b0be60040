// Run by tst_NoSecretStore without a reachable secret service: a real window adds a
// server through its dialog, stores it twice, and prints every message box it showed,
// one a line, after "BOXES", and before them its settings file as "CONFIG <Base64>".

#include "tests/window/WindowFixture.h"

#include "dialogs/AddDevice.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "devices/DeviceTableView.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir root;
    WindowFixture fixture(QStringLiteral("127.0.0.1"), root.filePath(QStringLiteral("data")));
    AddDevice *dialog = fixture.Window().AddDeviceDialog();
    ModalBoxCloser closer;
    QTimer::singleShot(0, dialog, [&] {
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
        if (QTest::qWaitFor([ok] { return ok->isVisible(); }, 8000)) {
            dialog->findChild<QComboBox *>(QStringLiteral("cbbIp"))->setEditText(QStringLiteral("127.0.0.5"));
            dialog->findChild<QLineEdit *>(QStringLiteral("lePassword"))->setText(QString::fromLocal8Bit(argv[1]));
            ok->click();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    fixture.Button("btnAdd")->click();
    if (fixture.Window().Table().RowOfIp(QStringLiteral("127.0.0.5")) == 0)
        fixture.Window().Table().SpinBoxAt(0)->setValue(33);
    QTest::qWait(500);
    QFile config(fixture.ConfigPath());
    config.open(QIODevice::ReadOnly);
    std::printf("CONFIG %s\nBOXES\n", config.readAll().toBase64().constData());
    for (const QString &text : closer.Texts())
        std::printf("%s\n", text.toUtf8().constData());
    return 0;
}
