#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QLabel>

// The label a matrix view shows its pixmap in.
class QORWIDGETS_EXPORT CCvImageLabel : public QLabel
{
public:
    explicit CCvImageLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QSize minimumSizeHint() const override { return {200, 20}; }
};
