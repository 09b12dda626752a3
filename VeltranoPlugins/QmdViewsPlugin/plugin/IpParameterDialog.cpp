/*
 * Creates the form's widgets; values and results are handled by the caller.
 */
#include "VeltranoPlugins/QmdViewsPlugin/plugin/IpParameterDialog.h"

IpParameterDialog::IpParameterDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
}
