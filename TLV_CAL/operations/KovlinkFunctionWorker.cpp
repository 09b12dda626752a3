#include "TLV_CAL/operations/KovlinkFunctionWorker.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"

#include <QDebug>
#include <QThread>

#include <memory>

namespace TLV_CAL {

CKovlinkFunctionWorker::CKovlinkFunctionWorker(CAbstractSystemController* controller, uint operationId,
                                               HController controllerHandle, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_operationId(operationId)
    , m_controllerHandle(controllerHandle)
{
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("KovlinkFunctionWorkerThread"));
    moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

CKovlinkFunctionWorker::~CKovlinkFunctionWorker()
{
    // A worker that goes without running its slot still gives up its turn.
    releaseTurn();
    // Runs on the worker's thread (deleteLater): the thread ends after it.
    if (m_thread)
        m_thread->quit();
    m_thread = nullptr;
}

QObject* CKovlinkFunctionWorker::sender_() const
{
    // A controller deleted meanwhile is never touched: the report has no sender.
    return m_controller.data();
}

void CKovlinkFunctionWorker::setOrder(std::shared_ptr<COperationOrder> order, HNodeObject node,
                                      unsigned long long ticket)
{
    m_order = std::move(order);
    m_orderNode = node;
    m_ticket = ticket;
}

void CKovlinkFunctionWorker::releaseTurn()
{
    if (m_order)
        m_order->done(m_orderNode, m_ticket);
    m_order.reset();
}

void CKovlinkFunctionWorker::end(bool success)
{
    releaseTurn();
    emit finished(m_operationId, success);
    deleteLater();
}

void CKovlinkFunctionWorker::run(const QString& slot, bool nodeHandleValid, const QList<CCall>& calls, bool busy,
                                 const QString& invalidParam)
{
    try {
        std::unique_ptr<TLV_Common::CActivityGuard> guard;
        if (busy)
            guard = std::make_unique<TLV_Common::CActivityGuard>(TLV_Common::CBackgroundActivity::instance());
        const QString place = QStringLiteral("CKovlinkFunctionWorker::%1()").arg(slot);
        QString param;
        if (m_controllerHandle == TLV_INVALID_HANDLE_VALUE)
            param = QStringLiteral("controllerHandle");
        else if (!nodeHandleValid)
            param = QStringLiteral("nodeHandle");
        else
            param = invalidParam;
        if (!param.isEmpty()) {
            CCALMessageHandler::instance()->appendMessage(CAL_ParameterValidationFailed, sender_(), place,
                                                          QStringLiteral("PARAM"), param);
            end(false);
            return;
        }
        if (m_order)
            m_order->waitTurn(m_orderNode, m_ticket, 30000);
        for (const CCall& call : calls) {
            const int rc = call.call();
            if (rc != 0) {
                CCALMessageHandler::instance()->appendKovlinkError(rc, sender_(), place, call.name);
                end(false);
                return;
            }
        }
        end(true);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(sender_(),
                                                        QStringLiteral("TLV_CAL::CKovlinkFunctionWorker::%1()").arg(slot));
        // A slot that throws still ends its operation.
        end(false);
    }
}

namespace {

bool valid(HNodeObject handle)
{
    return handle != TLV_INVALID_HANDLE_VALUE;
}

} // namespace

void CKovlinkFunctionWorker::setNodeValueAsString(HNodeObject nodeHandle, QString value)
{
    // The client-time node is written every 500 ms: its writes leave the cursor alone.
    bool busy = true;
    if (m_controllerHandle != TLV_INVALID_HANDLE_VALUE && valid(nodeHandle)) {
        if (TLV_NODEINFO* info = GetNodeInfo(m_controllerHandle, nodeHandle)) {
            busy = QString::fromUtf8(info->fullName) != QLatin1String("stat.clienttime.TimeStr");
            DestroyNodeInfo(info);
        }
    }
    const QByteArray text = value.toUtf8();
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsString"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueString"), [=] { return SetNodeValueString(h, nodeHandle, text.constData()); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}},
        busy);
}

void CKovlinkFunctionWorker::setNodeValueAsBool(HNodeObject nodeHandle, bool value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsBool"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueBool"), [=] { return SetNodeValueBool(h, nodeHandle, value ? 1 : 0); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsInt(HNodeObject nodeHandle, int value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsInt"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueInt32"), [=] { return SetNodeValueInt32(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsInt64(HNodeObject nodeHandle, qint64 value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsInt64"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueInt64"), [=] { return SetNodeValueInt64(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsFloat(HNodeObject nodeHandle, float value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsFloat"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueReal32"), [=] { return SetNodeValueReal32(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsFloat64(HNodeObject nodeHandle, double value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsFloat64"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueReal64"), [=] { return SetNodeValueReal64(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsBinary(HNodeObject nodeHandle, QByteArray value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsBinary"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueBin"),
          [=] { return SetNodeValueBin(h, nodeHandle, value.constData(), unsigned(value.size())); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}},
        true, value.isNull() ? QStringLiteral("value") : QString());
}

void CKovlinkFunctionWorker::setNodeValueAsBinaryAndStoreLocal(HNodeObject nodeHandle, QByteArray value)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeValueAsBinaryAndStoreLocal"), valid(nodeHandle),
        {{QStringLiteral("SetNodeValueBin"),
          [=] { return SetNodeValueBin(h, nodeHandle, value.constData(), unsigned(value.size())); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNodeAndStoreLocal(h, nodeHandle); }}},
        true, value.isNull() ? QStringLiteral("value") : QString());
}

void CKovlinkFunctionWorker::setNodeFlags(HNodeObject nodeHandle, uint newFlags)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeFlags"), valid(nodeHandle),
        {{QStringLiteral("SetNodeFlags"), [=] { return SetNodeFlags(h, nodeHandle, int(newFlags), int(~newFlags)); }}});
}

void CKovlinkFunctionWorker::setNodeMinMaxValue(HNodeObject nodeHandle, float vmin, float vmax)
{
    const HController h = m_controllerHandle;
    run(QStringLiteral("setNodeMinMaxValue"), valid(nodeHandle),
        {{QStringLiteral("setNodeMinMaxValue"), [=] {
              const int rc = SetNodeMinMax(h, nodeHandle, vmin, vmax);
              qDebug("CKovlinkFunctionWorker::setNodeMinMaxValue() result %d", rc);
              return rc;
          }}});
}

void CKovlinkFunctionWorker::setNodeUnit(HNodeObject nodeHandle, QString unit)
{
    const HController h = m_controllerHandle;
    const QByteArray text = unit.toUtf8();
    run(QStringLiteral("setNodeUnit"), valid(nodeHandle),
        {{QStringLiteral("setNodeUnit"), [=] {
              const int rc = SetNodeUnit(h, nodeHandle, text.constData());
              qDebug("CKovlinkFunctionWorker::setNodeUnit() result %d", rc);
              return rc;
          }}});
}

} // namespace TLV_CAL
