/*
 * Shows an integer node on a QProgressBar. The constructor hands the indicator callbacks for
 * range, value, neutral state, tool tip and renaming, and the slots pass events on to the
 * indicator or consumer. Value notifications skip the indicator's event handling and go directly
 * to updateValueFromControllerValue, which refreshes value, range and tool tip together.
 */
#include "QorWidgets/simple/QorSimpleProgressBar.h"

#include <QContextMenuEvent>

QorSimpleProgressBar::QorSimpleProgressBar(QWidget* parent)
    : QProgressBar(parent)
    , m_indicator(this, {[this]() { updateMinMaxFromController(); }, [this]() { updateValueFromControllerValue(); },
                         // Ignored by QProgressBar while 0 lies outside its range.
                         [this]() { setValue(0); },
                         // Right after binding the consumer's full tool tip shows.
                         [this]() { setToolTip(consumer()->getToolTip()); },
                         [this](const QString& newName, const QString& oldName) {
                             emit register_node_name(this, newName, oldName);
                         }})
{
    setEnabled(false);
    // With this policy Qt delivers a menu request to contextMenuEvent, where the binding opens the
    // menu.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QorSimpleProgressBar::~QorSimpleProgressBar() = default;

void QorSimpleProgressBar::updateMinMaxFromController()
{
    const QPair<int, int> range = m_indicator.integerRange();
    // QProgressBar resets itself if its current value lies outside the new range: a bar at 80
    // loses its value when the range becomes 0..50.
    setRange(range.first, range.second);
}

void QorSimpleProgressBar::updateValueFromControllerValue()
{
    // Set before the range is read again, as QProgressBar keeps an outside value out.
    setValue(m_indicator.valueAsInt32());
    updateMinMaxFromController();
    setToolTip(m_indicator.rangeToolTip());
}

bool QorSimpleProgressBar::event(QEvent* e)
{
    // The binding goes first because a disabled QWidget drops menu events in its own event(). The
    // lambda gives it access to the protected handler.
    if (m_indicator.binding().handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QProgressBar::event(e);
}

void QorSimpleProgressBar::contextMenuEvent(QContextMenuEvent* e) { m_indicator.binding().openContextMenu(e); }

void QorSimpleProgressBar::process_connectionStateChanged(HController hc) { m_indicator.connectionStateChanged(hc); }
void QorSimpleProgressBar::process_basePathChanged(QString newBasePath) { m_indicator.basePathChanged(newBasePath); }
// The text sent along is ignored; the value is read through the indicator as an integer.
void QorSimpleProgressBar::value_changed(QString) { updateValueFromControllerValue(); }
void QorSimpleProgressBar::flags_changed(uint) { m_indicator.flagsChanged(); }
void QorSimpleProgressBar::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleProgressBar::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }
