/*
 * Declares a one-line node editor whose look is controlled by stored flags: each part's visibility
 * and the button's caption live in members, which the property getters return. The reset functions
 * go through the matching setters instead of writing the members, so a reset takes the same path
 * as an ordinary change. The protected show functions are overrides through which the base class
 * has the row display the connection and node state.
 */
#pragma once

#include "QorWidgets/classic/QorSingleLineBase.h"

class QLabel;

// A row of node label, value line edit, unit label and a "Set" button.
class QORWIDGETS_EXPORT QorString : public QorSingleLineBase
{
    Q_OBJECT
    Q_PROPERTY(bool labelVisible READ labelVisible WRITE setLabelVisible RESET resetLabelVisible)
    Q_PROPERTY(bool valueVisible READ valueVisible WRITE setValueVisible RESET resetValueVisible)
    Q_PROPERTY(bool unitVisible READ unitVisible WRITE setUnitVisible RESET resetUnitVisible)
    Q_PROPERTY(bool setButtonVisible READ setButtonVisible WRITE setSetButtonVisible RESET resetSetButtonVisible)
    Q_PROPERTY(QString setButtonLabel READ setButtonLabel WRITE setSetButtonLabel RESET resetSetButtonLabel)

public:
    explicit QorString(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    void set_qor_node_label(QString label) override;
    void set_qor_node_unit(QString unit) override;
    // Goes through the virtual setter, so an override in a subclass also runs on reset.
    void reset_qor_node_unit() override { set_qor_node_unit(QStringLiteral("node_unit")); }

    bool labelVisible() const { return m_labelVisible; }
    void setLabelVisible(bool visible);
    void resetLabelVisible() { setLabelVisible(true); }
    bool valueVisible() const { return m_valueVisible; }
    void setValueVisible(bool visible);
    void resetValueVisible() { setValueVisible(true); }
    bool unitVisible() const { return m_unitVisible; }
    void setUnitVisible(bool visible);
    void resetUnitVisible() { setUnitVisible(true); }
    // A getter despite its prefix: the property is called setButtonVisible, which is why the
    // writer is setSetButtonVisible. The caption pair below follows the same pattern.
    bool setButtonVisible() const { return m_buttonVisible; }
    void setSetButtonVisible(bool visible);
    void resetSetButtonVisible() { setSetButtonVisible(true); }
    QString setButtonLabel() const { return m_buttonLabel; }
    void setSetButtonLabel(QString label);
    void resetSetButtonLabel() { setSetButtonLabel(QStringLiteral("Set")); }

    // These getters hand out the child widgets themselves. Hiding a child through such a pointer
    // leaves the matching flag, and so the property, unchanged.
    QLabel* get_label() const { return m_label; }
    QLabel* get_unit_label() const { return m_unitLabel; }
    QPushButton* get_button() const { return m_button; }

protected:
    void showDisconnected() override;
    void showConnected() override;
    void showMissingNode() override;
    void showUnreadable() override;
    void showNodeRead(HController hc, HNodeObject node) override;
    void showEditable(bool editable) override;
    QPushButton* ownButton() const override { return m_button; }

private:
    void setChildrenEnabled(bool enabled);

    // The three pointers have no default value, so the constructor has to set them before a getter
    // is used.
    QLabel* m_label;
    QLabel* m_unitLabel;
    QPushButton* m_button;
    bool m_labelVisible = true;
    bool m_valueVisible = true;
    bool m_unitVisible = true;
    bool m_buttonVisible = true;
    // Same text as in resetSetButtonLabel; change both together or a reset no longer gives the
    // initial caption.
    QString m_buttonLabel = QStringLiteral("Set");
};
