#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QDoubleSpinBox>

// The cell editor class of the drill tables.
class QORWIDGETS_EXPORT MyDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    using QDoubleSpinBox::QDoubleSpinBox;
};
