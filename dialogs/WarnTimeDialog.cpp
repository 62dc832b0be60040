#include "dialogs/WarnTimeDialog.h"

WarnTimeDialog::WarnTimeDialog(int seconds, QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.sbWarn->setValue(seconds);
}
