/*
 * Fills the dialog with the widgets of its generated form.
 */
#include "Veltrano3/dialogs/IpParameterDialog.h"

IpParameterDialog::IpParameterDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
}

IpParameterDialog::~IpParameterDialog() = default;
