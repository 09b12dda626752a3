/*
 * Runs the shared life of a numeric line edit: connecting, showing values, following rights and
 * writing input. A connection change finds the node, checks it, applies its range, shows its text
 * and then sets the editable state; derived classes fill in the type-specific steps. Later values
 * arrive through value_changed(). Three flags steer the rest: m_editable holds the right to write,
 * m_foreign marks a value that must not be written, and m_edited tells typed text from shown text.
 */
#include "QorWidgets/classic/QorNumberFieldBase.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QLineEdit>

using namespace QorClassic;

QorNumberFieldBase::QorNumberFieldBase(QWidget* parent, const QString& editName)
    : QorNodeConsumerBase(parent)
    , m_edit(new QLineEdit(this))
{
    setFocusPolicy(Qt::NoFocus);
    resize(200, 200);
    // Replaces the size set just before, so the widget starts at 270 by 80.
    setGeometry(60, 50, 270, 80);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(editName);
    m_edit->setText(m_defaultValue);
    m_edit->setFocusPolicy(Qt::StrongFocus);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_edit);
    // textEdited is raised by user input and not by setText(), which is what separates typing from
    // shown values.
    connect(m_edit, &QLineEdit::textEdited, this, [this]() { m_edited = true; });
    connect(m_edit, &QLineEdit::editingFinished, this, &QorNumberFieldBase::editingFinished);
    m_edit->setEnabled(false);
    set_proxy_name(QStringLiteral("QorControllerProxy_1"));
    setBasePathProxy(QString());
    set_read_only(false);
    // Comes after the line edit is created, because the override also sets the tooltip there.
    set_qor_tooltip(QString());
    set_qor_node_unit(QString());
    set_qor_node_label(QStringLiteral("node_label"));
}

void QorNumberFieldBase::set_qor_tooltip(QString tooltip)
{
    QorNodeConsumerBase::set_qor_tooltip(tooltip);
    m_edit->setToolTip(tooltip);
}

void QorNumberFieldBase::setDefaultValueString(QString text)
{
    m_defaultValue = text;
    m_edit->setText(text);
}

void QorNumberFieldBase::setValueFrame(bool frame)
{
    m_frame = frame;
    m_edit->setFrame(frame);
}

void QorNumberFieldBase::applyAlignment(int horizontal, int vertical)
{
    m_hAlign = horizontal;
    m_vAlign = vertical;
    m_edit->setAlignment(Qt::Alignment(horizontal | vertical));
}

void QorNumberFieldBase::showText(const QString& text)
{
    // Runs before the text is set, so that the limits and m_foreign already fit the new value.
    // Text typed but not confirmed is replaced and no longer counts as typed.
    takeShownValue(text);
    m_edit->setText(text); // raises no textEdited
    m_edited = false;
}

void QorNumberFieldBase::applyEditable()
{
    m_edit->setEnabled(m_editable);
    // A foreign value leaves the field enabled if the rights allow it, but read-only, so it can be
    // selected and not changed.
    m_edit->setReadOnly(m_foreign);
}

void QorNumberFieldBase::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorNumberFieldBase::process_connectionStateChanged()", [&]() {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        // Cleared first, so that each early return below leaves the field without the right to
        // write.
        m_editable = false;
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1) {
            m_edit->setEnabled(false);
            return;
        }
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            m_edit->setEnabled(false);
            return;
        }
        const bool allowed = modifyAllowed(hc, node);
        if (!isNodeType(GetNodeType(hc, node))) {
            reportWrongType(path);
            m_edit->setEnabled(false);
            return;
        }
        float minimum = 0.0f;
        float maximum = 0.0f;
        const bool ranged = nodeRange(hc, node, minimum, maximum);
        // Has to precede showText(): the shown value may widen the limits, and applying the node's
        // range afterwards could change them again.
        applyNodeRange(ranged, minimum, maximum);
        QString text;
        if (readShownText(hc, node, text))
            showText(text);
        // Set even when the text could not be read; the field then keeps its earlier text.
        m_editable = allowed && !m_readOnly;
        applyEditable();
    });
}

void QorNumberFieldBase::flags_changed(uint)
{
    QorWidgets::runGuarded(this, "QorNumberFieldBase::flags_changed()", [&]() {
        const HController hc = m_controllerHandle;
        const HNodeObject node = findNode(hc, full_node_name());
        // A missing or unreadable node leaves the last editable state in place.
        if (node != -1 && ReadNode(hc, node) == 0) {
            m_editable = modifyAllowed(hc, node) && !m_readOnly;
            applyEditable();
        }
        update();
    });
}

void QorNumberFieldBase::value_changed(QString newval)
{
    QorWidgets::runGuarded(this, "QorNumberFieldBase::value_changed()", [&]() {
        QorNodeConsumerBase::value_changed(newval);
        const bool foreign = m_foreign;
        showText(newval);
        // The read-only state depends on m_foreign, so it is refreshed only when a value crosses
        // the 32-bit border in either direction, and only with a controller handle present.
        if (foreign != m_foreign && m_controllerHandle != -1)
            applyEditable();
        update();
        emit value_changed_by_controller(newval);
    });
}

void QorNumberFieldBase::editingFinished()
{
    // Leaving the field writes only what the operator typed: the shown text
    // (6 decimals) would otherwise overwrite a more precise node value.
    if (!m_edited)
        return;
    // Cleared before the write because Return and a later loss of focus can each raise
    // editingFinished; the second one then finds nothing typed.
    m_edited = false;
    set_button_clicked();
}

// Writes the current text without looking at m_edited, so a direct call of this slot also writes
// text that was not typed.
void QorNumberFieldBase::set_button_clicked()
{
    QorWidgets::runGuarded(this, "QorNumberFieldBase::set_button_clicked()", [&]() {
        if (m_foreign)
            return;
        m_value = m_edit->text();
        bool unreadable = false;
        const HController hc = m_controllerHandle;
        const HNodeObject node = nodeToWrite(this, unreadable);
        if (unreadable)
            m_edit->setEnabled(false);
        if (node == -1)
            return;
        // The local copy keeps the written text equal to the announced one, even if a slot
        // connected to the signal changes m_value.
        const QString text = m_value;
        emit value_changed_by_user(text);
        QString current;
        // If writeWith() returns false, the text in current replaces the typed one, and showText()
        // clears the typed mark.
        if (!writeWith(this, hc, node, [&]() { return setPending(hc, node, text); }, current))
            showText(current);
    });
}
