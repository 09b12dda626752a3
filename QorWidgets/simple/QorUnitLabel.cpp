/*
 * Shows the unit of a node and keeps it current through controller, base path and value changes.
 * Unlike the text editor, it handles connection and base path changes itself through the consumer,
 * because it reads the unit and not the value. Enabling depends on the controller alone once a
 * node has been read.
 */
#include "QorWidgets/simple/QorUnitLabel.h"

namespace {

// The unit is the controller's text: shown as it is, whatever format the
// form set, so that it never loads an image nor renders markup.
void showUnit(QLabel* label, const QString& unit)
{
    // The format comes first, so the new text is never held under a rich format the form may have
    // set. A unit of "<b>m</b>" appears with its brackets.
    label->setTextFormat(Qt::PlainText);
    label->setText(unit);
}

} // namespace

QorUnitLabel::QorUnitLabel(QWidget* parent)
    : QLabel(parent)
    , m_binding(this, {[this]() { showUnit(this, consumer()->getNodeUnit()); }, [this]() { clear(); },
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       [this]() { updateEnabled(); }})
{
    setTextFormat(Qt::PlainText);
    setEnabled(false);
}

QorUnitLabel::~QorUnitLabel() = default;

void QorUnitLabel::process_connectionStateChanged(HController hc)
{
    consumer()->process_connectionStateChanged(hc);
    if (hc == -1) {
        clear();
        setEnabled(false);
        return;
    }
    consumer()->updateNodeObject();
    emit register_node_name(this, consumer()->full_node_name(), QString());
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    // The handle is tested first, so ReadNode is not called with -1. A missing node and a failed
    // read both end below with an empty, disabled label and no tooltip.
    if (hno != -1 && ReadNode(hc, hno) == 0) {
        setToolTip(consumer()->full_node_name());
        showUnit(this, consumer()->getNodeUnit());
        updateEnabled();
        return;
    }
    setToolTip(QString());
    clear();
    setEnabled(false);
}

void QorUnitLabel::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == consumer()->getBasePath())
        return;
    // Taken before setBasePath, after which full_node_name gives the new name.
    const QString oldName = consumer()->full_node_name();
    consumer()->setBasePath(newBasePath);
    updateEnabled();
    showUnit(this, consumer()->getNodeUnit());
    setToolTip(consumer()->full_node_name());
    emit register_node_name(this, consumer()->full_node_name(), oldName);
}

void QorUnitLabel::value_changed(QString) { showUnit(this, consumer()->getNodeUnit()); }
void QorUnitLabel::flags_changed(uint) { updateEnabled(); }
void QorUnitLabel::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorUnitLabel::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
void QorUnitLabel::onAddPen(bool checked) { consumer()->onAddPen(checked); }
void QorUnitLabel::onRemovePen(bool checked) { consumer()->onRemovePen(checked); }
bool QorUnitLabel::event(QEvent* e) { return QLabel::event(e); }
// Left empty on purpose of effect: the event stays accepted, so Qt does not pass it on to the
// parent widget, and no menu opens here.
void QorUnitLabel::contextMenuEvent(QContextMenuEvent*) {}
