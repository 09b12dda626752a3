/*
 * Declares a combo box widget that keeps its configured settings in its own fields and passes them
 * on to an inner QComboBox. The getters return these stored settings, not the live state of the
 * inner box. Node traffic goes through the slots, and the private helpers fill the list and move
 * the selection.
 */
#pragma once

#include "QorWidgets/consumers/NodeConsumerBase.h"

class QComboBox;

// A combo box listing the entries of one SELECT node ("FALSE"/"TRUE" for a
// BOOLEAN node) and writing the entry the operator activates.
class QORWIDGETS_EXPORT QorComboBox : public QorNodeConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(QString qorNodeLabel READ get_qor_node_label WRITE set_qor_node_label RESET reset_qor_node_label
                   DESIGNABLE false)
    Q_PROPERTY(QString qorNodeUnit READ get_qor_node_unit WRITE set_qor_node_unit RESET reset_qor_node_unit
                   DESIGNABLE false)
    Q_PROPERTY(bool valueEditable READ valueEditable WRITE setValueEditable RESET resetValueEditable)
    Q_PROPERTY(bool valueFrame READ valueFrame WRITE setValueFrame RESET resetValueFrame)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex RESET resetCurrentIndex)
    Q_PROPERTY(int maxVisibleItems READ maxVisibleItems WRITE setMaxVisibleItems RESET resetMaxVisibleItems)

public:
    explicit QorComboBox(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    // Label and unit are hidden from the designer here, matching the property declarations above.
    bool is_node_label_designable() override { return false; }
    bool is_node_unit_designable() override { return false; }
    void reset_qor_node_name() override;

    bool valueEditable() const { return m_editable; }
    void setValueEditable(bool editable);
    void resetValueEditable() { setValueEditable(false); }
    bool valueFrame() const { return m_frame; }
    void setValueFrame(bool frame);
    void resetValueFrame() { setValueFrame(true); }
    // The preset index, not the live selection: a user's choice or a controller value does not
    // change it. Ask get_combo() for the entry now shown.
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    void resetCurrentIndex() { setCurrentIndex(-1); }
    int maxVisibleItems() const { return m_maxVisible; }
    void setMaxVisibleItems(int count);
    void resetMaxVisibleItems() { setMaxVisibleItems(10); }
    QComboBox* get_combo() const { return m_combo; }

signals:
    // Carries the entry's text, "TRUE" or "FALSE" for a boolean node, and is raised before the
    // write.
    void value_changed_by_user(QString value);
    void value_changed_by_controller(QString value);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void value_changed(QString newval) override;
    void flags_changed(uint newFlags) override;
    // Does nothing here, because choices are handled in selectionChanged.
    virtual void set_button_clicked() {}
    // Writes the entry at this index to the node, so calling it is not a mere display change.
    virtual void selectionChanged(int index);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Selects the item matching the text without any write.
    void selectQuietly(const QString& text);
    // Appends entries for the given type and does not clear the list.
    void fillEntries(HController hc, HNodeObject node, int type);

    // Child of this widget and deleted with it by Qt.
    QComboBox* m_combo;
    bool m_editable = false;
    bool m_frame = true;
    // -1 means no preset, so connecting writes nothing.
    int m_currentIndex = -1;
    int m_maxVisible = 10;
};
