#pragma once

#include <QDialog>

class QSpinBox;

// Asks for the four parts of a controller's IP address.
class IpParameterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IpParameterDialog(QWidget* parent = nullptr);

    QSpinBox* spn_IpPart1;
    QSpinBox* spn_IpPart2;
    QSpinBox* spn_IpPart3;
    QSpinBox* spn_IpPart4;
};
