#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <functional>

// One ordered queue of background tasks per controller on Qt's global thread
// pool: tasks of the same controller run one after the other in the order
// they were posted (a write and its undo, a release and a reconnect), those of
// different controllers side by side.
class QORWIDGETS_EXPORT CControllerTaskQueue
{
public:
    static void post(HController hc, std::function<void()> task);
    // Waits until every task posted for hc so far has run; false on time-out.
    static bool waitForIdle(HController hc, int timeoutMs);
};
