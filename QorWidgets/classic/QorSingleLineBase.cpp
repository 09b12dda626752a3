/*
 * Runs a line edit against one controller node, handling the value as text. A connection change
 * finds and reads the node, shows its text and tells the derived widget the outcome of the steps
 * through its show methods. Writing starts from Return or from leaving the edit after typing, and
 * both end in set_button_clicked, which a derived widget's button can use too. m_edited separates
 * typed text from shown text: typing sets it, showing or writing clears it.
 */
#include "QorWidgets/classic/QorSingleLineBase.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QApplication>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace QorClassic;

QorSingleLineBase::QorSingleLineBase(QWidget* parent, HorzAlign defaultAlign, QLineEdit* edit)
    : QorNodeConsumerBase(parent)
    , m_edit(edit)
    , m_defaultHAlign(defaultAlign)
    , m_hAlign(defaultAlign)
{
    m_nodeName = QStringLiteral("usr.var.string");
    // The derived class hands over a line edit that must not be null; through Qt parenting this
    // widget now owns it.
    m_edit->setParent(this);
    m_edit->setMaxLength(m_maxLength);
    m_edit->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
    m_edit->setText(m_defaultValue);
    resize(200, 200);
    setGeometry(60, 50, 271, 81);
    connect(m_edit, &QLineEdit::textEdited, this, [this]() { m_edited = true; });
    // Return writes as asked; leaving the field writes only what was typed.
    connect(m_edit, &QLineEdit::returnPressed, this, &QorSingleLineBase::set_button_clicked);
    // Qt raises returnPressed before editingFinished, and the first write clears m_edited, so
    // Return does not write twice.
    connect(m_edit, &QLineEdit::editingFinished, this, &QorSingleLineBase::focusLeft);
}

void QorSingleLineBase::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.string");
}

void QorSingleLineBase::setHalign(HorzAlign align)
{
    m_hAlign = align;
    m_edit->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
}

void QorSingleLineBase::setValign(VertAlign align)
{
    m_vAlign = align;
    m_edit->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
}

void QorSingleLineBase::setValueMaxLength(int length)
{
    m_maxLength = length;
    m_edit->setMaxLength(length);
}

void QorSingleLineBase::setValueFrame(bool frame)
{
    m_frame = frame;
    m_edit->setFrame(frame);
}

void QorSingleLineBase::setDefaultValueString(QString text)
{
    m_defaultValue = text;
    m_edit->setText(text);
}

void QorSingleLineBase::setValueInputMask(QString mask)
{
    m_inputMask = mask;
    m_edit->setInputMask(mask);
}

QString QorSingleLineBase::get_value_string() const
{
    return m_edit->text();
}

void QorSingleLineBase::showText(const QString& text)
{
    m_edit->setText(text); // raises no textEdited
    m_edited = false;
}

void QorSingleLineBase::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorSingleLineBase::process_connectionStateChanged()", [&]() {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        if (hc == -1) {
            showDisconnected();
            return;
        }
        showConnected();
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1) {
            reportError("m_handle == TLV_INVALID_HANDLE_VALUE !!!!! ");
            showMissingNode();
            return;
        }
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            showUnreadable();
            return;
        }
        const bool allowed = modifyAllowed(hc, node);
        QString text;
        // If the text cannot be read, the old one stays on show and the evaluation goes on.
        if (readValueText(hc, node, text))
            showText(text);
        showNodeRead(hc, node);
        showEditable(allowed && !m_readOnly);
    });
}

void QorSingleLineBase::value_changed(QString newval)
{
    QorWidgets::runGuarded(this, "QorSingleLineBase::value_changed()", [&]() {
        QorNodeConsumerBase::value_changed(newval);
        // Shows m_value as the base class left it, not newval, and replaces anything being typed.
        showText(m_value);
        update();
        emit value_changed_by_controller(m_value);
    });
}

void QorSingleLineBase::focusLeft()
{
    if (!m_edited)
        return;
    // A mouse click can move focus to the button before clicked is raised; writing here as well
    // would send the text twice.
    QPushButton* button = ownButton();
    if (button && QApplication::focusWidget() == button)
        return; // the button's click writes
    set_button_clicked();
}

void QorSingleLineBase::set_button_clicked()
{
    QorWidgets::runGuarded(this, "QorSingleLineBase::set_button_clicked()", [&]() {
        m_value = m_edit->text();
        m_edited = false;
        // A read-only widget still takes the text into m_value and drops the edit mark, but goes
        // no further.
        if (m_readOnly)
            return;
        const HController hc = m_controllerHandle;
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1)
            return;
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            showUnreadable();
            return;
        }
        if (!modifyAllowed(hc, node))
            return;
        // A listener of the signal may change m_value; the copy keeps the text sent the same as
        // the text announced.
        const QString text = m_value;
        emit value_changed_by_user(text);
        QString current;
        if (!writeText(this, hc, node, text, current))
            showText(current);
    });
}

void QorSingleLineBase::hideEvent(QHideEvent* event)
{
    event->accept();
}
