/*
 * Declares the check box widget, which owns the visible QCheckBox as a child and leaves the node
 * name, label and connection handling to its base. The checked property touches only the display,
 * while the slots carry values to and from the node.
 */
#pragma once

#include "QorWidgets/consumers/NodeConsumerBase.h"

class QCheckBox;

// A check box showing and writing one BOOLEAN node.
class QORWIDGETS_EXPORT QorCheckBox : public QorNodeConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(QString qorNodeUnit READ get_qor_node_unit WRITE set_qor_node_unit RESET reset_qor_node_unit
                   DESIGNABLE false)
    Q_PROPERTY(QString shortcut READ shortcut WRITE setShortcut RESET resetShortcut)
    Q_PROPERTY(bool checked READ checked WRITE setChecked RESET resetChecked)

public:
    explicit QorCheckBox(QWidget* parent = nullptr);

    void set_qor_node_label(QString label) override;
    void set_qor_tooltip(QString tooltip) override;
    bool is_node_unit_designable() override { return false; }
    void reset_qor_node_name() override;

    bool checked() const;
    void setChecked(bool value);
    void resetChecked();
    QString shortcut() const;
    void setShortcut(QString keys);
    void resetShortcut();
    QCheckBox* get_check_box() const { return m_checkBox; }

signals:
    // Raised before the write is attempted, so it does not confirm that the node took the value.
    void value_changed_by_user(bool value);
    void value_changed_by_controller(bool value);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void value_changed(QString newvalue) override;
    void flags_changed(uint flags) override;
    // Virtual, so a derived class can replace what a click does; the constructor's connection
    // reaches the override.
    virtual void set_button_clicked();
    virtual void set_checked(bool value);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void showNodeValue(HController hc, HNodeObject node);

    // Child of this widget and deleted with it by Qt.
    QCheckBox* m_checkBox;
};
