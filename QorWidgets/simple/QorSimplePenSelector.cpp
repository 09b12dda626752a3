/*
 * Edits a node that holds a pen name, offering the controller's pens as choices. The list is
 * filled just before the popup opens and emptied when a node is bound or the neutral state is
 * shown, while the edit text carries the value all the time. A choice or a typed name goes to the
 * consumer through onTextActivated; node notifications only set the edit text.
 */
#include "QorWidgets/simple/QorSimplePenSelector.h"

#include <QContextMenuEvent>
#include <QStringListModel>

#include <vector>

namespace {

const QString g_PenRoot = QStringLiteral("usr.pens");

} // namespace

QorSimplePenSelector::QorSimplePenSelector(QWidget* parent)
    : QComboBox(parent)
    , m_binding(this, {[this]() { showBoundNode(); }, [this]() { showNeutral(); },
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    setEditable(true);
    setEnabled(false);
    // textActivated comes from user action and not from setEditText, so showing a node value does
    // not write it back.
    connect(this, &QComboBox::textActivated, this, &QorSimplePenSelector::onTextActivated);
}

QorSimplePenSelector::~QorSimplePenSelector() = default;

QStringList QorSimplePenSelector::getAllPenNames()
{
    // The list starts with an empty entry, so a caller gets at least that one even with no
    // controller or no pens.
    QStringList names{QString()};
    const HController hc = consumer()->getControllerHandle();
    const HNodeObject pens = hc == -1 ? -1 : GetNodeFromCache(hc, "usr.pens");
    const int count = pens == -1 ? -1 : GetSubnodesCount(hc, pens);
    if (count <= 0)
        return names;
    std::vector<HNodeObject> handles(size_t(count), -1);
    // Passed by address together with the buffer. The loop below is held to both written and
    // count, so it cannot run past the handles allocated.
    int written = count;
    if (GetSubnodesHNOArray(hc, pens, handles.data(), &written) != 0)
        return names;
    for (int i = 0; i < written && i < count; ++i) {
        TLV_NODEINFO* info = GetNodeInfoExt(hc, handles[size_t(i)], TLV_NODEINFO_NAME);
        if (!info)
            continue;
        // fromUtf8 copies the name, so the node info can be destroyed right after. A null name
        // becomes an empty entry.
        names << QString::fromUtf8(info->name ? info->name : "");
        DestroyNodeInfo(info);
    }
    return names;
}

void QorSimplePenSelector::updateEntriesFromController()
{
    // A new model resets the edit text; the node's value stays shown.
    const QString shown = currentText();
    // The box is the parent and so owns the model; setModel deletes the previous model when it has
    // the same parent.
    setModel(new QStringListModel(getAllPenNames(), this));
    // Selecting the match lets the popup open on the current pen. A name not in the list has no
    // index, and setEditText brings it back.
    const int index = findText(shown);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(shown);
}

void QorSimplePenSelector::showPopup()
{
    // Must come before the base call, which shows whatever the model holds at that moment.
    updateEntriesFromController();
    QComboBox::showPopup();
}

void QorSimplePenSelector::removeAllItems()
{
    const QString shown = currentText();
    setModel(new QStringListModel(this));
    setEditText(shown);
}

void QorSimplePenSelector::updateValueFromControllerValue() { setEditText(consumer()->getNodeValue()); }

// The tool tip is the bare node name, not the type and range of the other widgets.
void QorSimplePenSelector::showBoundNode()
{
    removeAllItems();
    setToolTip(consumer()->full_node_name());
    updateValueFromControllerValue();
}

void QorSimplePenSelector::showNeutral()
{
    removeAllItems();
    setEditText(QString());
}

void QorSimplePenSelector::onTextActivated(QString text) { consumer()->acceptLocalValue(text); }

void QorSimplePenSelector::process_connectionStateChanged(HController hc) { m_binding.connectionStateChanged(hc); }

void QorSimplePenSelector::process_basePathChanged(QString newBasePath)
{
    m_binding.basePathChanged(newBasePath);
    // Set after the binding has handled the path, so the name shown contains the new one.
    if (isValidNodeType())
        setToolTip(consumer()->full_node_name());
}

void QorSimplePenSelector::value_changed(QString newval) { setEditText(newval); }
void QorSimplePenSelector::flags_changed(uint) { m_binding.flagsChanged(); }
void QorSimplePenSelector::priv_changed(QString) { updateValueFromControllerValue(); }

void QorSimplePenSelector::process_node_created_slot(QString varname)
{
    consumer()->process_node_created_slot(varname);
    // A prefix test: "usr.pens.Red" matches. The list itself is left alone, as the next showPopup
    // reads it anew.
    if (varname.startsWith(g_PenRoot))
        updateValueFromControllerValue();
}

void QorSimplePenSelector::process_node_deleted_slot(HNodeObject HNO)
{
    consumer()->process_node_deleted_slot(HNO);
    // The event carries just a handle, so the full name has to be looked up to tell whether a pen
    // is concerned. If no info is returned, the edit text stays as it is.
    TLV_NODEINFO* info = GetNodeInfoExt(consumer()->getControllerHandle(), HNO, TLV_NODEINFO_FULLNAME);
    if (!info)
        return;
    const bool pen = QString::fromUtf8(info->fullName ? info->fullName : "").startsWith(g_PenRoot);
    DestroyNodeInfo(info);
    if (pen)
        updateValueFromControllerValue();
}

bool QorSimplePenSelector::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QComboBox::event(e);
}

void QorSimplePenSelector::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
