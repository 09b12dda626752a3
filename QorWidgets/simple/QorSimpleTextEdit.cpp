/*
 * Shows a node's value as editable text and writes user edits back when the focus leaves. The
 * document's modified flag links the two directions: showing a value clears it, typing sets it,
 * and focusOutEvent writes only while it is set. Controller events pass through m_binding, whose
 * hooks call back to show the value or empty the editor. The display switches are kept in members
 * and applied together by updateTextOptions.
 */
#include "QorWidgets/simple/QorSimpleTextEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextDocument>
#include <QTextOption>
#include <QWheelEvent>

QorSimpleTextEdit::QorSimpleTextEdit(QWidget* parent)
    : QTextEdit(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { showNeutral(); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      }, {}})
{
    updateTextOptions();
    setFontBold(false);
    setEnabled(false);
    // The two switches join the consumer's own popup menu. Each check mark is set before its
    // signal is connected, so the initial state does not call the setter.
    QMenu* menu = consumer()->getPopupMenu();
    menu->addSeparator();
    QAction* tabs = menu->addAction(tr("Show tabs and spaces"));
    tabs->setCheckable(true);
    tabs->setChecked(m_showTabsAndSpaces);
    connect(tabs, &QAction::toggled, this, &QorSimpleTextEdit::setShowTabsAndSpaces);
    QAction* endings = menu->addAction(tr("Show line/paragraph endings"));
    endings->setCheckable(true);
    endings->setChecked(m_showSeparators);
    connect(endings, &QAction::toggled, this, &QorSimpleTextEdit::setShowLineAndParagraphSeparators);
}

QorSimpleTextEdit::~QorSimpleTextEdit() = default;

void QorSimpleTextEdit::updateValueFromControllerValue()
{
    showValue(consumer()->getNodeValue());
}

void QorSimpleTextEdit::showValue(const QString& value)
{
    if (m_usePlainText)
        setPlainText(value);
    else
        setHtml(value);
    // A value that came from the node must not count as a user edit, or the next focus loss could
    // write it back.
    document()->setModified(false);
}

void QorSimpleTextEdit::showNeutral()
{
    clear();
    document()->setModified(false);
}

void QorSimpleTextEdit::onEditingFinished()
{
    // The format must match the one showValue uses. In rich mode toHtml returns a whole HTML
    // document, so a node text of "<b>x</b>" is written back longer than it was read.
    consumer()->acceptLocalValue(m_usePlainText ? toPlainText() : toHtml());
    // Cleared after the write, so a second focus loss without further typing writes nothing.
    document()->setModified(false);
}

// Only a user edit since the value was last shown is written on focus loss.
void QorSimpleTextEdit::focusOutEvent(QFocusEvent*)
{
    if (document()->isModified())
        onEditingFinished();
}

void QorSimpleTextEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        // The order matters: restoring the node's value clears the modified flag, so the focus
        // loss caused by clearFocus finds nothing to write and the edit is dropped.
        updateValueFromControllerValue();
        clearFocus();
    }
    QTextEdit::keyPressEvent(e);
}

void QorSimpleTextEdit::wheelEvent(QWheelEvent* e)
{
    // Ctrl must be the only modifier; Ctrl+Shift, for example, goes to QTextEdit like a plain
    // wheel turn.
    if (e->modifiers() != Qt::ControlModifier) {
        QTextEdit::wheelEvent(e);
        return;
    }
    const int delta = e->angleDelta().y();
    if (delta != 0) {
        QFont font = document()->defaultFont();
        // One point per event, however large the delta: 12 becomes 13 on a turn up and 11 on a
        // turn down. The lower bound keeps a size of 1 at 1, as a font size must stay above zero.
        font.setPointSizeF(qMax(1.0, font.pointSizeF() + (delta > 0 ? 1 : -1)));
        document()->setDefaultFont(font);
    }
    e->accept();
}

void QorSimpleTextEdit::setShowLineAndParagraphSeparators(bool show)
{
    m_showSeparators = show;
    updateTextOptions();
}

void QorSimpleTextEdit::setShowTabsAndSpaces(bool show)
{
    m_showTabsAndSpaces = show;
    updateTextOptions();
}

void QorSimpleTextEdit::setFontBold(bool bold)
{
    m_bold = bold;
    // Starts from the present font, so family and size survive the change of weight.
    QFont f = font();
    f.setWeight(bold ? 75 : 50);
    setFont(f);
}

void QorSimpleTextEdit::updateTextOptions()
{
    // The existing option is read, changed and set again, so that alignment, wrapping and the
    // other flags are kept.
    QTextOption option = document()->defaultTextOption();
    QTextOption::Flags flags = option.flags();
    flags.setFlag(QTextOption::ShowTabsAndSpaces, m_showTabsAndSpaces);
    flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, m_showSeparators);
    option.setFlags(flags);
    document()->setDefaultTextOption(option);
}

void QorSimpleTextEdit::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorSimpleTextEdit::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
// A text node's values are shown as notified, one after the other: reading
// the node when the notification is handled could skip a text that a later
// one replaced meanwhile (a calculation's first status behind its last on a
// busy GUI thread).
void QorSimpleTextEdit::value_changed(QString newval)
{
    const HController hc = consumer()->getControllerHandle();
    // Refreshed before the handle is fetched, as the type test below relies on that handle.
    consumer()->updateNodeObject();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    // Without a controller or node, or with another type, newval is not used and the value comes
    // from the consumer.
    if (hc != -1 && hno != -1 && GetNodeType(hc, hno) == VAR_TYPE_STRING)
        showValue(newval);
    else
        updateValueFromControllerValue();
}
void QorSimpleTextEdit::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleTextEdit::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleTextEdit::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleTextEdit::event(QEvent* e)
{
    // The binding sees each event first; what it reports as handled does not reach QTextEdit.
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QTextEdit::event(e);
}

void QorSimpleTextEdit::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
