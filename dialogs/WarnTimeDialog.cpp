/*
 * Offers a number of seconds for editing and hands back the field's value.
 */
#include "dialogs/WarnTimeDialog.h"

#include "ui_WarnTimeDialog.h"

WarnTimeDialog::WarnTimeDialog(int seconds, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::WarnTimeDialog>())
{
    ui->setupUi(this);
    ui->sbWarn->setValue(seconds);
}

// unique_ptr can delete the form only here, where its type is complete.
WarnTimeDialog::~WarnTimeDialog() = default;

int WarnTimeDialog::Seconds() const
{
    return ui->sbWarn->value();
}
