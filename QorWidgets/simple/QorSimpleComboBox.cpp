/*
 * Offers a node's select entries in a combo box and writes the one the user activates. The
 * binding's value callback and priv_changed rebuild the whole list from the controller and then
 * select the node's value, whereas value_changed only moves the selection within the list already
 * loaded. When there is nothing to show, showNeutral leaves the box empty.
 */
#include "QorWidgets/simple/QorSimpleComboBox.h"

#include <QContextMenuEvent>
#include <QWheelEvent>

#include <vector>

QorSimpleComboBox::QorSimpleComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { showNeutral(); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      }, {}})
{
    // In a box that is not editable, setCurrentText selects a matching entry and does nothing if
    // there is none.
    setEditable(false);
    setEnabled(false);
    connect(this, &QComboBox::textActivated, this, &QorSimpleComboBox::onTextActivated);
}

QorSimpleComboBox::~QorSimpleComboBox() = default;

void QorSimpleComboBox::updateEntriesFromController()
{
    // Emptied before the handles are checked, so the old node's entries do not linger when there
    // is no node or the count cannot be read.
    removeAllItems();
    const HController hc = consumer()->getControllerHandle();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    int count = 0;
    if (hc != -1 && hno != -1 && GetSelectEntriesCount(hc, hno, &count) == 0) {
        for (int index = 0; index < count; ++index) {
            int length = 0;
            // An unreadable entry is skipped and the rest still load. Positions in the box can
            // therefore differ from the controller's indexes, which is why entries are matched by
            // text.
            if (GetSelectEntryLength(hc, hno, index, &length) != 0 || length < 0)
                continue;
            // One byte more than the text for the closing zero: a length of 5 gives a buffer of 6.
            std::vector<char> buffer(size_t(length) + 1, '\0');
            if (GetSelectEntry(hc, hno, index, buffer.data(), length + 1) != 0)
                continue;
            addItem(QString::fromUtf8(buffer.data()));
        }
    }
    setCurrentText(consumer()->getNodeValue());
}

void QorSimpleComboBox::updateValueFromControllerValue() { updateEntriesFromController(); }

void QorSimpleComboBox::showNeutral()
{
    removeAllItems();
    setCurrentText(QString());
}

void QorSimpleComboBox::priv_changed(QString) { updateEntriesFromController(); }

// Only a user's choice raises activated; shown values are never written back.
void QorSimpleComboBox::onTextActivated(QString newValue) { consumer()->acceptLocalValue(newValue); }

void QorSimpleComboBox::wheelEvent(QWheelEvent* e)
{
    if (m_reactToWheelEvents) {
        QComboBox::wheelEvent(e);
        return;
    }
    // Accepting the event keeps it from a parent, so turning the wheel here neither changes the
    // value nor scrolls a surrounding area.
    e->accept();
}

void QorSimpleComboBox::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }
void QorSimpleComboBox::process_basePathChanged(QString newBasePath) { m_binding.basePathChanged(newBasePath); }
void QorSimpleComboBox::value_changed(QString newval) { setCurrentText(newval); }
void QorSimpleComboBox::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimpleComboBox::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleComboBox::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleComboBox::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QComboBox::event(e);
}

void QorSimpleComboBox::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
