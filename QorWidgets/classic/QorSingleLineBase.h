/*
 * Gives one-line text widgets their properties, signals and the fixed sequence of connecting and
 * writing, and leaves the look of each outcome to derived classes. A derived class passes its line
 * edit and default alignment to the protected constructor and implements the pure virtual show
 * methods. After a connection change either showDisconnected runs alone, or showConnected runs
 * first and is followed by showMissingNode, by showUnreadable, or by showNodeRead and then
 * showEditable.
 */
#pragma once

#include "QorWidgets/consumers/NodeConsumerBase.h"

class QLineEdit;
class QPushButton;

// The shared code of the one-line text widgets: a line edit showing the node's
// value as text and writing the edited text back as a string, for any node type.
class QORWIDGETS_EXPORT QorSingleLineBase : public QorNodeConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(HorzAlign horizontalAlignment READ hAlign WRITE setHalign RESET resetHalign)
    Q_PROPERTY(VertAlign verticalAlignment READ vAlign WRITE setValign RESET resetValign)
    Q_PROPERTY(int valueMaxLength READ valueMaxLength WRITE setValueMaxLength RESET resetValueMaxLength)
    Q_PROPERTY(bool valueFrame READ valueFrame WRITE setValueFrame RESET resetValueFrame)
    Q_PROPERTY(QString defaultValueString READ defaultValueString WRITE setDefaultValueString
                   RESET resetDefaultValueString)
    Q_PROPERTY(QString valueInputMask READ valueInputMask WRITE setValueInputMask RESET resetValueInputMask)

public:
    // The values equal Qt's flags, so a horizontal and a vertical one can be joined with OR and
    // cast to Qt::Alignment.
    enum HorzAlign { AlignLeft = Qt::AlignLeft, AlignRight = Qt::AlignRight, AlignHCenter = Qt::AlignHCenter,
                     AlignJustify = Qt::AlignJustify };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = Qt::AlignTop, AlignBottom = Qt::AlignBottom, AlignVCenter = Qt::AlignVCenter };
    Q_ENUM(VertAlign)

    void reset_qor_node_name() override;

    HorzAlign hAlign() const { return m_hAlign; }
    void setHalign(HorzAlign align);
    // Returns to the default the derived class chose, which need not be centred.
    void resetHalign() { setHalign(m_defaultHAlign); }
    VertAlign vAlign() const { return m_vAlign; }
    void setValign(VertAlign align);
    void resetValign() { setValign(AlignVCenter); }
    int valueMaxLength() const { return m_maxLength; }
    void setValueMaxLength(int length);
    // 32767 is also QLineEdit's own default limit.
    void resetValueMaxLength() { setValueMaxLength(32767); }
    bool valueFrame() const { return m_frame; }
    void setValueFrame(bool frame);
    void resetValueFrame() { setValueFrame(true); }
    QString defaultValueString() const { return m_defaultValue; }
    void setDefaultValueString(QString text);
    void resetDefaultValueString() { setDefaultValueString(QStringLiteral("---")); }
    QString valueInputMask() const { return m_inputMask; }
    void setValueInputMask(QString mask);
    void resetValueInputMask() { setValueInputMask(QString()); }

    QString get_value_string() const;
    QLineEdit* get_edit_box() const { return m_edit; }

signals:
    void value_changed_by_user(QString value);
    void value_changed_by_controller(QString value);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void value_changed(QString newval) override;
    virtual void set_button_clicked();

protected:
    QorSingleLineBase(QWidget* parent, HorzAlign defaultAlign, QLineEdit* edit);
    void hideEvent(QHideEvent* event) override;

    // The widget's reactions to the connection steps.
    virtual void showDisconnected() = 0;
    virtual void showConnected() {}
    // The controller is connected but the path leads to no node.
    virtual void showMissingNode() = 0;
    // Also called from set_button_clicked when the read before a write fails, so it can follow an
    // earlier showEditable(true).
    virtual void showUnreadable() = 0;
    virtual void showNodeRead(HController, HNodeObject) {}
    // Gets true only if the node may be modified and the widget is not read-only.
    virtual void showEditable(bool editable) = 0;
    // A focus change to this widget's own button is no focus loss.
    virtual QPushButton* ownButton() const { return nullptr; }

    QLineEdit* m_edit;

private:
    void focusLeft();
    void showText(const QString& text);

    HorzAlign m_defaultHAlign;
    HorzAlign m_hAlign;
    VertAlign m_vAlign = AlignVCenter;
    int m_maxLength = 32767;
    bool m_frame = true;
    QString m_defaultValue = QStringLiteral("---");
    QString m_inputMask;
    bool m_edited = false; // typed since the last value shown
};
