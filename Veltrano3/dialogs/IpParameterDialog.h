#pragma once

#include "ui_FIpParameterDialog.h"

#include <QDialog>

// Asks for the four parts of a controller's IP address; the caller reads and
// writes the spin boxes directly.
class IpParameterDialog : public QDialog, public Ui::FIpParameterDialog
{
    Q_OBJECT
public:
    explicit IpParameterDialog(QWidget* parent = nullptr);
    ~IpParameterDialog() override;
};
