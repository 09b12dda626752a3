#pragma once

#include "ui_IpParameterDialog.h"

#include <QDialog>

// One spin box per byte of an IPv4 address and, where the caller shows it, one
// for the UDP port; the caller reads and writes the form's widgets directly.
class IpParameterDialog : public QDialog, public Ui::FIpParameterDialog
{
    Q_OBJECT
public:
    explicit IpParameterDialog(QWidget* parent = nullptr);
};
