#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace TLV_CAL {

class CAbstractSystemController;
class COperationOrder;

// Carries out one asynchronous controller operation on a
// "KovlinkFunctionWorkerThread" of its own: the controller invokes one slot
// by name (queued), the slot makes the Kovlink calls, emits its result and
// deletes itself; the thread then ends and deletes itself.
class TLV_CAL_EXPORT CKovlinkFunctionWorker : public QObject
{
    Q_OBJECT

public:
    CKovlinkFunctionWorker(CAbstractSystemController* controller, uint operationId, HController controllerHandle,
                           QObject* parent = nullptr);
    ~CKovlinkFunctionWorker() override;

    // Makes the slot wait until earlier writes of the node have ended; set
    // before the slot is invoked.
    void setOrder(std::shared_ptr<COperationOrder> order, HNodeObject node, unsigned long long ticket);

signals:
    void finished(uint operationId, bool success);

private slots:
    void setNodeValueAsString(HNodeObject nodeHandle, QString value);
    void setNodeValueAsBool(HNodeObject nodeHandle, bool value);
    void setNodeValueAsInt(HNodeObject nodeHandle, int value);
    void setNodeValueAsInt64(HNodeObject nodeHandle, qint64 value);
    void setNodeValueAsFloat(HNodeObject nodeHandle, float value);
    void setNodeValueAsFloat64(HNodeObject nodeHandle, double value);
    void setNodeValueAsBinary(HNodeObject nodeHandle, QByteArray value);
    void setNodeValueAsBinaryAndStoreLocal(HNodeObject nodeHandle, QByteArray value);
    void setNodeFlags(HNodeObject nodeHandle, uint newFlags);
    void setNodeMinMaxValue(HNodeObject nodeHandle, float vmin, float vmax);
    void setNodeUnit(HNodeObject nodeHandle, QString unit);

private:
    // The slot frame: checks, then each call in order until one fails; the
    // result is emitted once, also when a step throws.
    using Step = std::function<int()>;
    struct CCall
    {
        QString name;
        Step call;
    };
    void run(const QString& slot, bool nodeHandleValid, const QList<CCall>& calls, bool busy = true,
             const QString& invalidParam = QString());
    void end(bool success);
    void releaseTurn();
    QObject* sender_() const;

    QPointer<CAbstractSystemController> m_controller;
    QThread* m_thread = nullptr;
    uint m_operationId = 0;
    HController m_controllerHandle = TLV_INVALID_HANDLE_VALUE;
    std::shared_ptr<COperationOrder> m_order;
    HNodeObject m_orderNode = TLV_INVALID_HANDLE_VALUE;
    unsigned long long m_ticket = 0;
};

} // namespace TLV_CAL
