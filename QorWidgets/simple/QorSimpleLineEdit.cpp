/*
 * Lets the user edit a node's value as text and decides when that text is written back. Typing
 * sets m_edited and Return or Enter sets m_commitKey; onEditingFinished writes if either flag is
 * set. Text put in by the program clears m_edited, so it is not mistaken for user input.
 */
#include "QorWidgets/simple/QorSimpleLineEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

QorSimpleLineEdit::QorSimpleLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { showNeutral(); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      }, {}})
{
    setEnabled(false);
    connect(this, &QLineEdit::editingFinished, this, &QorSimpleLineEdit::onEditingFinished);
    // QLineEdit emits textEdited for user input but not for setText, so loading a node value does
    // not set the flag.
    connect(this, &QLineEdit::textEdited, this, [this]() { m_edited = true; });
}

QorSimpleLineEdit::~QorSimpleLineEdit() = default;

void QorSimpleLineEdit::updateValueFromControllerValue()
{
    setText(consumer()->getNodeValue());
    m_edited = false;
}

void QorSimpleLineEdit::showNeutral()
{
    clear();
    m_edited = false;
}

// Return/Enter always commits; a mere focus change writes only a user edit,
// so an unchanged (possibly rounded or outdated) text never overwrites the node.
void QorSimpleLineEdit::onEditingFinished()
{
    const bool write = m_edited || m_commitKey;
    m_commitKey = false;
    if (!write)
        return;
    // Both flags are down before the write, so a second editingFinished raised during
    // acceptLocalValue writes nothing.
    m_edited = false;
    consumer()->acceptLocalValue(text());
}

void QorSimpleLineEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        // Reload before giving up the focus: this clears m_edited, and the editingFinished that a
        // focus loss can raise then finds nothing to write.
        updateValueFromControllerValue();
        clearFocus();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Set before the base call, which emits editingFinished from inside the key handling.
        m_commitKey = true;
    }
    QLineEdit::keyPressEvent(e);
    // If a validator or input mask refuses the text, editingFinished is not emitted; a flag left
    // set would turn the next focus change into a write.
    m_commitKey = false;
}

void QorSimpleLineEdit::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorSimpleLineEdit::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
// A new node value replaces text the user is still typing, and that edit is dropped.
void QorSimpleLineEdit::value_changed(QString newval) { setText(newval);
    m_edited = false; }
void QorSimpleLineEdit::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleLineEdit::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleLineEdit::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleLineEdit::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QLineEdit::event(e);
}

void QorSimpleLineEdit::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
