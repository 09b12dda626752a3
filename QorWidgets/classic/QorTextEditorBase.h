/*
 * Declares the base that ties a multi-line text area to a node through virtual slots, which
 * subclasses can replace. Properties cover the header, the automatic lock, the line limit and the
 * default text, and most take effect through setters that also update the child widgets. The lock
 * flag lives in the text area, so the button, the menu and the update slot consult one state. A
 * subclass chooses through the constructor how missing write permission is shown.
 */
#pragma once

#include "QorWidgets/consumers/NodeConsumerBase.h"
#include "QorWidgets/text/TlvTextEdit.h"

class QLabel;
class QPushButton;

// The shared code of the multi-line editors: a header with title, set, lock and
// collapse buttons above a text area showing one node's value as plain text.
class QORWIDGETS_EXPORT QorTextEditorBase : public QorNodeConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(QString qorNodeLabel READ get_qor_node_label WRITE set_qor_node_label RESET reset_qor_node_label
                   DESIGNABLE false)
    Q_PROPERTY(QString qorNodeUnit READ get_qor_node_unit WRITE set_qor_node_unit RESET reset_qor_node_unit
                   DESIGNABLE false)
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ labelHAlign WRITE setLabelHAlign RESET resetLabelHAlign)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ labelVAlign WRITE setLabelVAlign RESET resetLabelVAlign)
    Q_PROPERTY(QString headerText READ headerText WRITE setHeaderText RESET resetHeaderText)
    Q_PROPERTY(bool collapseButton READ collapseButton WRITE setCollapseButton RESET resetCollapseButton)
    Q_PROPERTY(bool resizeOnCollapse READ resizeOnCollapse WRITE setResizeOnCollapse RESET resetResizeOnCollapse)
    Q_PROPERTY(bool autoLockUpdate READ autoLockUpdate WRITE setAutoLockUpdate RESET resetAutoLockUpdate)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines RESET resetMaxLines)
    Q_PROPERTY(QString defaultValueString READ defaultValueString WRITE setDefaultValueString
                   RESET resetDefaultValueString)

public:
    // The values are Qt's own so that a horizontal and a vertical choice can be combined into one
    // alignment. Separate enums keep each property to one axis.
    enum HorzAlign { AlignLeft = Qt::AlignLeft, AlignRight = Qt::AlignRight, AlignHCenter = Qt::AlignHCenter,
                     AlignJustify = Qt::AlignJustify };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = Qt::AlignTop, AlignBottom = Qt::AlignBottom, AlignVCenter = Qt::AlignVCenter };
    Q_ENUM(VertAlign)

    void set_qor_tooltip(QString tooltip) override;
    // Goes with the DESIGNABLE false on the label and unit properties above; this editor has no
    // place for either.
    bool is_node_label_designable() override { return false; }
    bool is_node_unit_designable() override { return false; }
    void reset_qor_node_name() override;

    HorzAlign labelHAlign() const { return m_hAlign; }
    void setLabelHAlign(HorzAlign align);
    void resetLabelHAlign() { setLabelHAlign(AlignLeft); }
    VertAlign labelVAlign() const { return m_vAlign; }
    void setLabelVAlign(VertAlign align);
    void resetLabelVAlign() { setLabelVAlign(AlignVCenter); }
    QString headerText() const { return m_header; }
    void setHeaderText(QString text);
    void resetHeaderText() { setHeaderText(QStringLiteral("Text Edit")); }
    bool collapseButton() const { return m_collapseButton; }
    void setCollapseButton(bool show);
    void resetCollapseButton() { setCollapseButton(true); }
    bool resizeOnCollapse() const { return m_resizeOnCollapse; }
    void setResizeOnCollapse(bool resize) { m_resizeOnCollapse = resize; }
    void resetResizeOnCollapse() { m_resizeOnCollapse = false; }
    bool autoLockUpdate() const { return m_autoLock; }
    // Affects later edits and leaves the current lock alone. If switched off while locked, Set no
    // longer unlocks, so the lock button or the menu has to do it.
    void setAutoLockUpdate(bool on) { m_autoLock = on; }
    void resetAutoLockUpdate() { m_autoLock = true; }
    int maxLines() const { return m_maxLines; }
    // Text already shown is not trimmed here; the limit applies at the next append_text.
    void setMaxLines(int lines) { m_maxLines = lines; }
    void resetMaxLines() { m_maxLines = -1; }
    QString defaultValueString() const { return m_defaultValue; }
    void setDefaultValueString(QString text);
    void resetDefaultValueString() { setDefaultValueString(QStringLiteral("---")); }

    // Appends the formatted text as a paragraph, then keeps the last maxLines lines.
    void append_text(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void clear();
    QString get_value_string() const;
    // Asks the text area, not the button, because value_changed goes by that flag.
    bool isUpdateLocked() const { return m_text->m_lockUpdate; }

    // The returned widgets are children of this one and are deleted with it; callers must not
    // delete them.
    TlvTextEdit* get_edit_box() const { return m_text; }
    QLabel* get_label() const { return m_label; }
    QPushButton* get_set_button() const { return m_setButton; }
    QPushButton* get_lock_button() const { return m_lockButton; }
    // This is the collapse button; the Set button comes from get_set_button.
    QPushButton* get_button() const { return m_collapseBtn; }

signals:
    // Sent before the write is attempted, and not sent if the node is absent, unreadable or not
    // modifiable.
    void value_changed_by_user(QString value);
    // Sent for accepted updates in value_changed, but not for the text read on a connection
    // change.
    void value_changed_by_controller(QString value);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void value_changed(QString newval) override;
    // The constructor connects these slots by member pointer, so an override in a subclass is what
    // runs on a click.
    virtual void set_button_clicked();
    virtual void lock_btn_clicked();
    virtual void menu_lock_btn_clicked();
    virtual void collapse_clicked();
    virtual void collapse();
    virtual void expand();
    virtual void text_edit_changed();

protected:
    // disableWhenNotWritable: disabled (true) or read-only (false) without write permission.
    QorTextEditorBase(QWidget* parent, bool disableWhenNotWritable);
    void hideEvent(QHideEvent* event) override;
    void applyEditable(bool editable);

    // Holds the lock state as well.
    TlvTextEdit* m_text;

private:
    // Use this instead of setting the flag directly, or the button shows the wrong state.
    void setLocked(bool locked);
    // Shows a value as literal text, never as rich text, and without locking.
    void showQuietly(const QString& text);

    // Fixed by the constructor; decides in applyEditable between disabling and read-only.
    bool m_disableWhenNotWritable;
    QLabel* m_label;
    // The three buttons are assigned in the constructor body and hold no usable pointer before
    // that.
    QPushButton* m_setButton;
    QPushButton* m_lockButton;
    QPushButton* m_collapseBtn;
    HorzAlign m_hAlign = AlignLeft;
    VertAlign m_vAlign = AlignVCenter;
    // Also the text resetHeaderText restores, so the two literals must stay equal.
    QString m_header = QStringLiteral("Text Edit");
    bool m_collapseButton = true;
    bool m_resizeOnCollapse = false;
    bool m_autoLock = true;
    int m_maxLines = -1;
    // Displayed until a node value replaces it; resetDefaultValueString repeats the literal.
    QString m_defaultValue = QStringLiteral("---");
};
