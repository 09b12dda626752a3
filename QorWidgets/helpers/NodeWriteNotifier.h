#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>
#include <QString>

// Tells the widgets that a node write they handed on was refused. Writes run
// in the controller's task queue, so the news arrives later and queued on the
// GUI thread; each widget picks out its own nodes.
class QORWIDGETS_EXPORT CNodeWriteNotifier : public QObject
{
    Q_OBJECT

public:
    // Made on first use; use it first from the GUI thread.
    static CNodeWriteNotifier* instance();
    // Any thread. `value` is the node's text before the write: the library's
    // cache may go on showing the refused value.
    void notifyRefused(HController hc, HNodeObject hno, const QString& value) { emit writeRefused(hc, hno, value); }

signals:
    void writeRefused(HController hc, HNodeObject hno, QString value);

private:
    CNodeWriteNotifier();
};
