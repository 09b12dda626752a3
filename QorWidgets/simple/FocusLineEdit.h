#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QLineEdit>

// A line edit that selects its text when it gets the focus and tells when it
// gets and loses it.
class QORWIDGETS_EXPORT CFocusLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CFocusLineEdit(QWidget* parent = nullptr);

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
