#pragma once

#include "QorWidgets/classic/QorSingleLineBase.h"

// A line edit showing one node's value; read-only unless the node is writable.
class QORWIDGETS_EXPORT QorLabel : public QorSingleLineBase
{
    Q_OBJECT

public:
    explicit QorLabel(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    void set_value_visible(bool visible);
    void reset_value_visible() { set_value_visible(true); }

protected:
    void showDisconnected() override;
    void showConnected() override;
    void showMissingNode() override;
    void showUnreadable() override;
    void showEditable(bool editable) override;
};
