#pragma once

#include "QorWidgets/consumers/NodeConsumerBase.h"

class QLineEdit;

// What the float and integer spin boxes share: one validated line edit that
// shows a numeric node and writes the number the operator confirms.
class QORWIDGETS_EXPORT QorNumberFieldBase : public QorNodeConsumerBase
{
    Q_OBJECT

public:
    bool is_node_label_designable() override { return false; }
    bool is_node_unit_designable() override { return false; }
    void set_qor_tooltip(QString tooltip) override;

    QString defaultValueString() const { return m_defaultValue; }
    void setDefaultValueString(QString text);
    void resetDefaultValueString() { setDefaultValueString(QStringLiteral("---")); }
    bool valueFrame() const { return m_frame; }
    void setValueFrame(bool frame);
    void resetValueFrame() { setValueFrame(true); }

    QLineEdit* get_edit_box() const { return m_edit; }

signals:
    void value_changed_by_user(QString sval);
    void value_changed_by_controller(QString sval);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void flags_changed(uint newFlags) override;
    void value_changed(QString newval) override;
    virtual void set_button_clicked();

protected:
    QorNumberFieldBase(QWidget* parent, const QString& editName);

    // Stores and applies the two alignment parts, OR-ed.
    void applyAlignment(int horizontal, int vertical);

    // The widget's part of a connection evaluation and of a write.
    virtual bool isNodeType(int type) const = 0;
    virtual void reportWrongType(const QString& path) = 0;
    virtual void applyNodeRange(bool ranged, float minimum, float maximum) = 0;
    // The node's value as shown after connecting; false when unreadable.
    virtual bool readShownText(HController hc, HNodeObject node, QString& text) = 0;
    // Widens the range to a shown value outside it.
    virtual void takeShownValue(const QString& text) = 0;
    // Sets the node's pending value from the text; Kovlink's result.
    virtual int setPending(HController hc, HNodeObject node, const QString& text) = 0;

    void showText(const QString& text);
    void applyEditable();

    QLineEdit* m_edit;
    int m_hAlign = Qt::AlignLeft;
    int m_vAlign = Qt::AlignVCenter;
    const int m_defaultHAlign = Qt::AlignLeft;
    const int m_defaultVAlign = Qt::AlignVCenter;
    QString m_defaultValue = QStringLiteral("---");
    bool m_frame = true;
    bool m_foreign = false; // a value the widget shows but must not write

private:
    void editingFinished();

    bool m_editable = false;
    bool m_edited = false; // typed since the last value shown from the controller
};
