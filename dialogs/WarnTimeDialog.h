#pragma once
// Settings -> "Time warning…": how long before this computer's hold ends the user is told.

#include <QDialog>

#include <memory>

namespace Ui {
class WarnTimeDialog;
}

class WarnTimeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarnTimeDialog(int seconds, QWidget *parent = nullptr);
    ~WarnTimeDialog() override;
    // 0: never.
    int Seconds() const;

private:
    std::unique_ptr<Ui::WarnTimeDialog> ui;
};
