#pragma once

#include "QorWidgets/classic/QorSingleLineBase.h"

// A line edit for one node's value; disabled unless the node is writable.
class QORWIDGETS_EXPORT QorLineEdit : public QorSingleLineBase
{
    Q_OBJECT

public:
    explicit QorLineEdit(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    void set_value_visible(bool visible);
    void reset_value_visible() { set_value_visible(true); }

public slots:
    void flags_changed(uint flags) override;

protected:
    void showDisconnected() override;
    void showMissingNode() override;
    void showUnreadable() override;
    void showEditable(bool editable) override;
};
