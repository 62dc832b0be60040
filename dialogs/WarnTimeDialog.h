#pragma once
// Settings -> "Time warning…": how long before this computer's hold ends the user is told.

#include "ui_WarnTimeDialog.h"

#include <QDialog>

class WarnTimeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarnTimeDialog(int seconds, QWidget *parent = nullptr);
    // 0: never.
    int Seconds() const { return ui.sbWarn->value(); }

private:
    Ui::WarnTimeDialog ui;
};
