/*
 * Couples a check box to one boolean controller node in both directions. A connection change looks
 * the node up, checks it, shows its value and decides whether the box is enabled; later controller
 * values arrive through value_changed and only update the display. Clicks take the opposite path
 * through set_button_clicked, which writes the node and puts the box back if the write fails. The
 * two directions stay apart because QCheckBox raises clicked for user clicks but not for
 * setChecked. The slots run inside runGuarded.
 */
#include "QorWidgets/classic/QorCheckBox.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeySequence>

using namespace QorClassic;

QorCheckBox::QorCheckBox(QWidget* parent)
    : QorNodeConsumerBase(parent)
    , m_checkBox(new QCheckBox(this))
{
    m_nodeName = QStringLiteral("usr.var.bool");
    resize(200, 200);
    setGeometry(60, 50, 271, 81);
    setWindowTitle(QStringLiteral("QorCheckBox"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_checkBox->setObjectName(QStringLiteral("qor_checkbox_checkbox"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(m_checkBox->sizePolicy().hasHeightForWidth());
    // Wide but of fixed height; the height-for-width flag has to be copied over because a newly
    // built policy starts without it.
    m_checkBox->setSizePolicy(policy);
    m_checkBox->setText(m_nodeLabel);
    // Stays disabled until process_connectionStateChanged has found a usable node.
    m_checkBox->setEnabled(false);
    layout->addWidget(m_checkBox);
    connect(m_checkBox, &QCheckBox::clicked, this, &QorCheckBox::set_button_clicked);
}

void QorCheckBox::set_qor_node_label(QString label)
{
    QorNodeConsumerBase::set_qor_node_label(label);
    // QAbstractButton::setText also replaces the shortcut, taking it from an ampersand in the text
    // or clearing it, so a shortcut must be set after the label.
    m_checkBox->setText(label);
}

void QorCheckBox::set_qor_tooltip(QString tooltip)
{
    QorNodeConsumerBase::set_qor_tooltip(tooltip);
    m_checkBox->setToolTip(tooltip);
}

void QorCheckBox::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.bool");
}

bool QorCheckBox::checked() const
{
    return m_checkBox->isChecked();
}

// Changes the display without writing the node; set_checked is the variant that also writes.
void QorCheckBox::setChecked(bool value)
{
    m_checkBox->setChecked(value);
}

void QorCheckBox::resetChecked()
{
    m_checkBox->setChecked(false);
}

QString QorCheckBox::shortcut() const
{
    return m_checkBox->shortcut().toString(QKeySequence::PortableText);
}

void QorCheckBox::setShortcut(QString keys)
{
    m_checkBox->setShortcut(QKeySequence(keys, QKeySequence::NativeText));
}

void QorCheckBox::resetShortcut()
{
    m_checkBox->setShortcut(QKeySequence());
}

// If the value cannot be read, the box keeps the state it had.
void QorCheckBox::showNodeValue(HController hc, HNodeObject node)
{
    QString text;
    if (readValueText(hc, node, text))
        m_checkBox->setChecked(boolFromText(text)); // raises no clicked: nothing is written
}

// Each failed check disables the box and ends the call, so the box is enabled only for a node that
// was found, read, has type 5 and may be modified, and only when m_readOnly is off.
void QorCheckBox::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorCheckBox::process_connectionStateChanged()", [&]() {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        if (hc == -1) {
            m_checkBox->setEnabled(false);
            return;
        }
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1) {
            m_checkBox->setEnabled(false);
            return;
        }
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            m_checkBox->setEnabled(false);
            return;
        }
        // Asked after ReadNode has succeeded, the same order as in flags_changed and
        // set_button_clicked.
        const bool allowed = modifyAllowed(hc, node);
        if (GetNodeType(hc, node) != 5) {
            reportError("ERROR: node %s is not of VT_BOOLEAN type !", path.toUtf8().constData());
            m_checkBox->setEnabled(false);
            return;
        }
        // The value is shown before enabling, so the user does not click on an outdated state.
        showNodeValue(hc, node);
        m_checkBox->setEnabled(allowed && !m_readOnly);
    });
}

void QorCheckBox::value_changed(QString newvalue)
{
    QorWidgets::runGuarded(this, "QorCheckBox::value_changed()", [&]() {
        QorNodeConsumerBase::value_changed(newvalue);
        const bool state = boolFromText(newvalue);
        m_checkBox->setChecked(state);
        // Emitted after the box is updated, so a directly connected handler already sees the new
        // state in checked().
        emit value_changed_by_controller(state);
        update();
    });
}

// Re-evaluates the right to modify while connected. If the node is not found or not readable, the
// enabled state is left as it was.
void QorCheckBox::flags_changed(uint)
{
    QorWidgets::runGuarded(this, "QorCheckBox::flags_changed()", [&]() {
        const HController hc = m_controllerHandle;
        const HNodeObject node = findNode(hc, full_node_name());
        if (node != -1 && ReadNode(hc, node) == 0)
            m_checkBox->setEnabled(modifyAllowed(hc, node) && !m_readOnly);
        update();
    });
}

// Runs after the click has toggled the box, so isChecked is already the wanted state. It is also
// called by set_checked.
void QorCheckBox::set_button_clicked()
{
    QorWidgets::runGuarded(this, "QorCheckBox::set_button_clicked()", [&]() {
        const bool state = m_checkBox->isChecked();
        // Kept as text, "1" or "0", and set before the node lookup, so it holds the new state even
        // when no node is found.
        m_value = state ? QStringLiteral("1") : QStringLiteral("0");
        const HController hc = m_controllerHandle;
        const HNodeObject node = findNode(hc, full_node_name());
        if (node == -1)
            return;
        ReadNode(hc, node);
        if (!modifyAllowed(hc, node))
            return;
        // Announced before the write, so listeners also hear of a change that then fails.
        emit value_changed_by_user(state);
        QString current;
        // On a failed write the box goes back to the value that writeBool left in current;
        // setChecked raises no clicked, so this does not start another write.
        if (!writeBool(this, hc, node, state, current))
            m_checkBox->setChecked(boolFromText(current));
    });
}

// setChecked alone would not reach the write path, so the handler is called directly; listeners
// get value_changed_by_user here too.
void QorCheckBox::set_checked(bool value)
{
    m_checkBox->setChecked(value);
    set_button_clicked();
}

void QorCheckBox::hideEvent(QHideEvent* event)
{
    event->accept();
}
