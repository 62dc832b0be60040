#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class Splash;
}

// The start-up dialog: the product picture with a soft shadow, a seconds countdown
// ("5s" down to "1s") and the vendor's link. It closes itself after five seconds.
class Splash : public QDialog
{
    Q_OBJECT

public:
    explicit Splash(QWidget *parent = nullptr);
    ~Splash() override;

public Q_SLOTS:
    // Shows the next countdown value.
    void SlotCountDown();
    // Hands a link to the desktop's browser.
    void SlotOpenUrl(const QString &strUrl);

private:
    void FitToScreen();
    void ShowVendorLink();
    void ScheduleCountDown();

    std::unique_ptr<Ui::Splash> ui;
    int countDown = 5;
};
