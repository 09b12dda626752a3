#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

#include <functional>

class QorNodeConsumerBase;

// The node calls every classic widget makes, in Qt types. All run on the GUI
// thread against Kovlink's node cache.
namespace QorClassic {

// The node of a full path in the controller's cache; -1 when there is none.
QORWIDGETS_EXPORT HNodeObject findNode(HController hc, const QString& path);
// The node's value text (UTF-8); false when it cannot be read.
QORWIDGETS_EXPORT bool readValueText(HController hc, HNodeObject node, QString& text);
// Whether the controller grants "modify" on the node.
QORWIDGETS_EXPORT bool modifyAllowed(HController hc, HNodeObject node);
// TRUE/true/1 and any other non-zero integer tick; anything else does not.
QORWIDGETS_EXPORT bool boolFromText(const QString& text);

// Sets the pending value and writes it. A non-zero result of either call is
// reported on the widget as "ERROR: ..." with the path and the code, and
// `current` gets the node's value text from before the attempt (the refused
// value may stay pending in the cache), which the caller shows again.
// True when written.
QORWIDGETS_EXPORT bool writeText(QorNodeConsumerBase* widget, HController hc, HNodeObject node,
                                 const QString& text, QString& current);
QORWIDGETS_EXPORT bool writeBool(QorNodeConsumerBase* widget, HController hc, HNodeObject node, bool value,
                                 QString& current);

// As writeText, with the pending value set by a typed setter (its result).
QORWIDGETS_EXPORT bool writeWith(QorNodeConsumerBase* widget, HController hc, HNodeObject node,
                                 const std::function<int()>& setPending, QString& current);

// The widget's node for a write: found, readable and granting "modify"; -1
// when there is nothing to write. An unreadable node is reported as
// "ERROR: Can not read node ..." and sets `unreadable`.
QORWIDGETS_EXPORT HNodeObject nodeToWrite(QorNodeConsumerBase* widget, bool& unreadable);

// The node's range when it has one: both bounds readable and maximum above
// minimum (Kovlink takes maximum <= minimum as no range).
QORWIDGETS_EXPORT bool nodeRange(HController hc, HNodeObject node, float& minimum, float& maximum);
// Widens an integer widget's range [low, high] to a node's range, each bound
// truncated toward zero and clamped to int.
QORWIDGETS_EXPORT void widenIntRange(float minimum, float maximum, int& low, int& high);
// The node's unit text; false when it cannot be read.
QORWIDGETS_EXPORT bool readUnit(HController hc, HNodeObject node, QString& unit);

} // namespace QorClassic
