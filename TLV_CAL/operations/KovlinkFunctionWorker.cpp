#include "TLV_CAL/operations/KovlinkFunctionWorker.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_CAL/operations/ControllerLifeline.h"
#include "TLV_CAL/operations/CorrectionFileCheck.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/activities/ForegroundActivity.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <memory>

namespace TLV_CAL {

namespace {

// Created node and subtree names are read from a zero-filled buffer of this
// size, so that a long name given by the controller is read back whole.
constexpr int kCreatedNameSize = 256;

// Creations by type text and pen loads run one at a time, process-wide.
QMutex& nodeCreationMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex& penLoadingMutex()
{
    static QMutex mutex;
    return mutex;
}

bool valid(int handle)
{
    return handle != TLV_INVALID_HANDLE_VALUE;
}

} // namespace

CKovlinkFunctionWorker::CKovlinkFunctionWorker(CAbstractSystemController* controller, uint operationId,
                                               HController controllerHandle, QObject* parent)
    : QObject(parent)
    , m_lifeline(controller ? controller->m_workerLifeline : nullptr)
    , m_operationId(operationId)
    , m_controllerHandle(controllerHandle)
{
    if (m_lifeline)
        m_lifeline->enterWorker();
    moveToThread(operationDispatchThread());
}

CKovlinkFunctionWorker::~CKovlinkFunctionWorker()
{
    // A worker that goes without running its slot still gives up its turn.
    releaseTurn();
    if (m_lifeline)
        m_lifeline->leaveWorker();
}

void CKovlinkFunctionWorker::withSender(const std::function<void(QObject*)>& report) const
{
    const CControllerLifeline::CUse use(m_lifeline);
    report(use.controller());
}

void CKovlinkFunctionWorker::reportMessage(const QString& place, const QString& identifier, const QString& name1,
                                           const QString& value1, const QString& name2, const QString& value2) const
{
    withSender([&](QObject* sender) {
        CCALMessageHandler* handler = CCALMessageHandler::instance();
        if (name1.isEmpty())
            handler->appendMessage(identifier, sender, place);
        else if (name2.isEmpty())
            handler->appendMessage(identifier, sender, place, name1, value1);
        else
            handler->appendMessage(identifier, sender, place, name1, value1, name2, value2);
    });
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

void CKovlinkFunctionWorker::end(bool success, HNodeObject specialJob)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_endsWithSpecialJob)
        emit specialJobCreated(m_operationId, success, success ? specialJob : TLV_INVALID_HANDLE_VALUE);
    else
        emit finished(m_operationId, success);
}

CKovlinkFunctionWorker::CCall CKovlinkFunctionWorker::fileSave(const QString& name, const QString& fileName,
                                                               std::function<int()> save)
{
    // Read on the calls' thread right after the call, where Kovlink set it.
    auto cause = std::make_shared<int>(0);
    CCall call{name, [save, cause] {
                   errno = 0;
                   const int result = save();
                   *cause = errno;
                   return result;
               }};
    call.report = [name, fileName, cause](QObject* sender, const QString& place, int result) {
        if (result != -15 || *cause == 0) {
            CCALMessageHandler::instance()->appendKovlinkError(result, sender, place, name);
            return;
        }
        CCALMessageHandler::instance()->appendMessage(
            CAL_OperationFailed, sender, place, QStringLiteral("OPERATION"), name, QStringLiteral("CAUSE"),
            tr("The file %1 could not be written: %2. An earlier file of that name was kept as it was.")
                .arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(std::strerror(*cause))),
            QStringLiteral("REMEDY"), tr("Free some space or choose another folder, then save again."));
    };
    return call;
}

void CKovlinkFunctionWorker::run(const char* slot, std::initializer_list<CCheck> checks, const QList<CCall>& calls)
{
    run(slot, checks, calls, CFrame());
}

void CKovlinkFunctionWorker::showActivity(TLV_Common::CActivityGuard& guard, Activity activity)
{
    if (activity == Activity::Background)
        guard.setActivity(TLV_Common::CBackgroundActivity::instance());
    else if (activity == Activity::Foreground)
        guard.setActivity(TLV_Common::CForegroundActivity::instance());
}

void CKovlinkFunctionWorker::run(const char* slot, std::initializer_list<CCheck> checks, const QList<CCall>& calls,
                                 const CFrame& frame)
{
    const QString exceptionPlace = QStringLiteral("TLV_CAL::CKovlinkFunctionWorker::%1()").arg(QLatin1String(slot));
    try {
        const QString place = QStringLiteral("CKovlinkFunctionWorker::%1()").arg(QLatin1String(slot));
        const char* invalid = nullptr;
        if (frame.checkControllerHandle && !valid(m_controllerHandle))
            invalid = "controllerHandle";
        for (const CCheck& check : checks) {
            if (!invalid && !check.valid)
                invalid = check.param;
        }
        if (invalid) {
            {
                TLV_Common::CActivityGuard guard(nullptr);
                showActivity(guard, frame.activity);
                reportMessage(place, CAL_ParameterValidationFailed, QStringLiteral("PARAM"),
                              QLatin1String(invalid));
            }
            end(false);
            deleteLater();
            return;
        }
        // The worker goes once its calls have ended (the task's last step).
        std::function<void()> task = [this, place, exceptionPlace, calls, frame, exclusive = m_exclusive] {
            if (exclusive) {
                QMutexLocker locker(exclusive);
                perform(place, exceptionPlace, calls, frame);
            } else {
                perform(place, exceptionPlace, calls, frame);
            }
            deleteLater();
        };
        if (std::shared_ptr<COperationOrder> order = std::move(m_order))
            order->submit(m_orderNode, m_ticket, std::move(task));
        else
            operationPool()->start(std::move(task));
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, exceptionPlace);
        // A slot that throws still ends its operation.
        end(false);
        deleteLater();
    }
}

void CKovlinkFunctionWorker::perform(const QString& place, const QString& exceptionPlace, const QList<CCall>& calls,
                                     const CFrame& frame)
{
    try {
        bool success = true;
        {
            // Released before the result goes out: the cursor is back once
            // the operation has ended.
            TLV_Common::CActivityGuard guard(nullptr);
            showActivity(guard, frame.chooseActivity ? frame.chooseActivity() : frame.activity);
            for (const CCall& call : calls) {
                const int result = call.call();
                const bool accepted = call.accepted ? call.accepted(result) : result == 0;
                if (accepted)
                    continue;
                withSender([&](QObject* sender) {
                    if (call.report)
                        call.report(sender, place, result);
                    else
                        CCALMessageHandler::instance()->appendKovlinkError(result, sender, place, call.name);
                });
                success = false;
                break;
            }
        }
        if (success && frame.succeeded)
            frame.succeeded();
        end(success);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, exceptionPlace);
        // A slot that throws still ends its operation.
        end(false);
    }
}

// --- node structure ----------------------------------------------------------

void CKovlinkFunctionWorker::announceCreatedName(const QString& nodeName, const QByteArray& createdName)
{
    // An empty answer leaves the name unknown: nothing is announced for it.
    const QString given = QString::fromUtf8(createdName.constData());
    if (given.isEmpty())
        return;
    const int start = nodeName.lastIndexOf(QLatin1Char('.')) + 1;
    if (given != nodeName.mid(start))
        emit reqestedNodeNameChanged(m_operationId, nodeName.left(start), given);
}

void CKovlinkFunctionWorker::createNode(const char* slot, const QString& nodeName, const QString& callName,
                                        const std::function<int(const QByteArray&, char*, int)>& create)
{
    const QByteArray name = nodeName.toUtf8();
    auto buffer = std::make_shared<QByteArray>(kCreatedNameSize, '\0');
    CFrame frame;
    frame.succeeded = [this, nodeName, buffer] { announceCreatedName(nodeName, *buffer); };
    run(slot, {{"nodeName", !nodeName.isEmpty()}},
        {{callName, [=] { return create(name, buffer->data(), kCreatedNameSize); }}}, frame);
}

void CKovlinkFunctionWorker::createNodeByVarType(QString nodeName, VAR_TYPE varType, int nodeIndex)
{
    const HController h = m_controllerHandle;
    createNode("createNodeByVarType", nodeName, QStringLiteral("CreateNodeOnController"),
               [=](const QByteArray& name, char* buffer, int length) {
                   return CreateNodeOnControllerExt(h, name.constData(), varType, nodeIndex, buffer, length);
               });
}

void CKovlinkFunctionWorker::createNodeByTypeString(QString nodeName, QString nodeType, int nodeIndex)
{
    m_exclusive = &nodeCreationMutex();
    if (!nodeType.startsWith(QLatin1String("JOB"))) {
        createNodeByVarType(nodeName, CVariableNode::getVarType(nodeType), nodeIndex);
        return;
    }
    const HController h = m_controllerHandle;
    const QByteArray type = nodeType.toUtf8();
    createNode("createNodeByTypeString", nodeName, QStringLiteral("CreateJobNodeOnController"),
               [=](const QByteArray& name, char* buffer, int length) {
                   return CreateJobNodeOnControllerExt(h, name.constData(), type.constData(), nodeIndex, buffer,
                                                       length);
               });
}

void CKovlinkFunctionWorker::deleteNodeByName(QString nodeName)
{
    const HController h = m_controllerHandle;
    const QByteArray name = nodeName.toUtf8();
    run("deleteNodeByName", {{"nodeName", !nodeName.isEmpty()}},
        {{QStringLiteral("DeleteNodeOnControllerByName"),
          [=] { return DeleteNodeOnControllerByName(h, name.constData()); }}});
}

void CKovlinkFunctionWorker::deleteNodeByHandle(HNodeObject nodeHandle)
{
    const HController h = m_controllerHandle;
    CFrame frame;
    frame.activity = Activity::Foreground;
    run("deleteNodeByHandle", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("DeleteNodeOnController"), [=] { return DeleteNodeOnController(h, nodeHandle); }}}, frame);
}

void CKovlinkFunctionWorker::moveSubtree(HNodeObject moveNodeHandle, HNodeObject targetNodeHandle, int index)
{
    const HController h = m_controllerHandle;
    run("moveSubtree", {{"moveNodeHandle", valid(moveNodeHandle)}, {"targetNodeHandle", valid(targetNodeHandle)}},
        {{QStringLiteral("MoveSubtree"), [=] { return MoveSubtree(h, moveNodeHandle, targetNodeHandle, index); }}});
}

void CKovlinkFunctionWorker::renameNode(HNodeObject nodeHandle, QString newName)
{
    const HController h = m_controllerHandle;
    const QByteArray name = newName.toUtf8();
    run("renameNode", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("RenameNode"), [=] { return RenameNode(h, nodeHandle, name.constData()); }}});
}

void CKovlinkFunctionWorker::loadSubtree(HNodeObject targetNodeHandle, QString subtreeString, int index)
{
    const HController h = m_controllerHandle;
    const QByteArray text = subtreeString.toUtf8();
    auto buffer = std::make_shared<QByteArray>(kCreatedNameSize, '\0');
    CFrame frame;
    frame.succeeded = [this, h, targetNodeHandle, buffer] {
        QString path;
        const int length = GetNodeNameLen(h, targetNodeHandle);
        if (length > 0) {
            QByteArray name(length + 1, '\0');
            if (GetNodeName(h, targetNodeHandle, name.data(), length + 1) == 0)
                path = QString::fromUtf8(name.constData());
        }
        // An empty created name stays empty: the subtree's name is unknown.
        emit newSubtreeLoaded(m_operationId, path, QString::fromUtf8(buffer->constData()));
    };
    run("loadSubtree", {{"targetNodeHandle", valid(targetNodeHandle)}, {"subtreeString", !subtreeString.isEmpty()}},
        {{QStringLiteral("LoadTreeFromStringExt"),
          [=] {
              return LoadTreeFromStringExt(h, targetNodeHandle, text.constData(), index, buffer->data(),
                                           unsigned(kCreatedNameSize));
          }}},
        frame);
}

// --- values and properties -----------------------------------------------------

void CKovlinkFunctionWorker::setNodeValueAsString(HNodeObject nodeHandle, QString value)
{
    // The client-time node is written every 500 ms: its writes leave the cursor alone.
    const HController h = m_controllerHandle;
    CFrame frame;
    frame.chooseActivity = [h, nodeHandle] {
        Activity activity = Activity::Background;
        if (TLV_NODEINFO* info = GetNodeInfo(h, nodeHandle)) {
            if (QString::fromUtf8(info->fullName) == QLatin1String("stat.clienttime.TimeStr"))
                activity = Activity::None;
            DestroyNodeInfo(info);
        }
        return activity;
    };
    const QByteArray text = value.toUtf8();
    run("setNodeValueAsString", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeValueString"), [=] { return SetNodeValueString(h, nodeHandle, text.constData()); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}},
        frame);
}

void CKovlinkFunctionWorker::setNodeValueAsBool(HNodeObject nodeHandle, bool value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsBool", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeValueBool"), [=] { return SetNodeValueBool(h, nodeHandle, value ? 1 : 0); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsInt(HNodeObject nodeHandle, int value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsInt", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeValueInt32"), [=] { return SetNodeValueInt32(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsInt64(HNodeObject nodeHandle, qint64 value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsInt64", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeValueInt64"), [=] { return SetNodeValueInt64(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsFloat(HNodeObject nodeHandle, float value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsFloat", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeValueReal32"), [=] { return SetNodeValueReal32(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsFloat64(HNodeObject nodeHandle, double value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsFloat64", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeValueReal64"), [=] { return SetNodeValueReal64(h, nodeHandle, value); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsBinary(HNodeObject nodeHandle, QByteArray value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsBinary", {{"nodeHandle", valid(nodeHandle)}, {"value", !value.isNull()}},
        {{QStringLiteral("SetNodeValueBin"),
          [=] { return SetNodeValueBin(h, nodeHandle, value.constData(), unsigned(value.size())); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeValueAsBinaryAndStoreLocal(HNodeObject nodeHandle, QByteArray value)
{
    const HController h = m_controllerHandle;
    run("setNodeValueAsBinaryAndStoreLocal", {{"nodeHandle", valid(nodeHandle)}, {"value", !value.isNull()}},
        {{QStringLiteral("SetNodeValueBin"),
          [=] { return SetNodeValueBin(h, nodeHandle, value.constData(), unsigned(value.size())); }},
         {QStringLiteral("WriteNode"), [=] { return WriteNodeAndStoreLocal(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::setNodeFlags(HNodeObject nodeHandle, uint newFlags)
{
    const HController h = m_controllerHandle;
    run("setNodeFlags", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SetNodeFlags"), [=] { return SetNodeFlags(h, nodeHandle, int(newFlags), int(~newFlags)); }}});
}

void CKovlinkFunctionWorker::setNodeMinMaxValue(HNodeObject nodeHandle, float vmin, float vmax)
{
    const HController h = m_controllerHandle;
    run("setNodeMinMaxValue", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("setNodeMinMaxValue"), [=] {
              const int result = SetNodeMinMax(h, nodeHandle, vmin, vmax);
              qDebug() << "TLV_CAL::CKovlinkFunctionWorker::setNodeMinMaxValue" << "Retvalue: " << result;
              return result;
          }}});
}

void CKovlinkFunctionWorker::setNodeUnit(HNodeObject nodeHandle, QString unit)
{
    const HController h = m_controllerHandle;
    const QByteArray text = unit.toUtf8();
    run("setNodeUnit", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("setNodeUnit"), [=] {
              const int result = SetNodeUnit(h, nodeHandle, text.constData());
              qDebug() << "TLV_CAL::CKovlinkFunctionWorker::setNodeUnit" << "Retvalue: " << result;
              return result;
          }}});
}

// --- devices ---------------------------------------------------------------------

void CKovlinkFunctionWorker::createDevice(QString driverName, QString deviceName)
{
    const HController h = m_controllerHandle;
    const QByteArray driver = driverName.toUtf8();
    const QByteArray device = deviceName.toUtf8();
    run("createDevice", {{"driverName", !driverName.isEmpty()}, {"deviceName", !deviceName.isEmpty()}},
        {{QStringLiteral("CreateDevice"), [=] { return CreateDevice(h, driver.constData(), device.constData()); }}});
}

void CKovlinkFunctionWorker::deleteDevice(HDevice deviceHandle)
{
    const HController h = m_controllerHandle;
    run("deleteDevice", {{"deviceHandle", valid(deviceHandle)}},
        {{QStringLiteral("DeleteDevice"), [=] { return DeleteDevice(h, deviceHandle); }}});
}

void CKovlinkFunctionWorker::activateDevice(HDevice deviceHandle)
{
    const HController h = m_controllerHandle;
    CCall call{QStringLiteral("ActivateDevice"), [=] { return ActivateDevice(h, deviceHandle); }};
    call.report = [h, deviceHandle](QObject* sender, const QString& place, int result) {
        QString device = QStringLiteral("unknown");
        if (TLV_DEVICEINFO* info = GetDeviceInfo(h, deviceHandle)) {
            device = QString::fromUtf8(info->name);
            DestroySingleDeviceInfo(info);
        }
        const QString reason =
            result == -4 ? QStringLiteral("It seems that the device is already active.") : QString();
        CCALMessageHandler::instance()->appendMessage(CAL_ActivateDeviceFailed, sender, place,
                                                      QStringLiteral("DEVICE"), device, QStringLiteral("REASON"),
                                                      reason);
    };
    run("activateDevice", {{"deviceHandle", valid(deviceHandle)}}, {call});
}

void CKovlinkFunctionWorker::deactivateDevice(HDevice deviceHandle)
{
    const HController h = m_controllerHandle;
    run("deactivateDevice", {{"deviceHandle", valid(deviceHandle)}},
        {{QStringLiteral("DeactivateDevice"), [=] { return DeactivateDevice(h, deviceHandle); }}});
}

void CKovlinkFunctionWorker::setDeviceManaged(HDevice deviceHandle)
{
    const HController h = m_controllerHandle;
    run("setDeviceManaged", {{"deviceHandle", valid(deviceHandle)}},
        {{QStringLiteral("SetDeviceManaged"), [=] { return SetManaged(h, deviceHandle); }}});
}

void CKovlinkFunctionWorker::setDeviceUnmanaged(HDevice deviceHandle)
{
    const HController h = m_controllerHandle;
    run("setDeviceUnmanaged", {{"deviceHandle", valid(deviceHandle)}},
        {{QStringLiteral("setDeviceUnmanaged"), [=] { return SetUnmanaged(h, deviceHandle); }}});
}

void CKovlinkFunctionWorker::resetDevice(HDevice deviceHandle)
{
    const HController h = m_controllerHandle;
    run("resetDevice", {{"deviceHandle", valid(deviceHandle)}},
        {{QStringLiteral("ResetDevice"), [=] { return ResetDevice(h, deviceHandle); }}});
}

void CKovlinkFunctionWorker::createPenVariable(QString driverName, QString variableName)
{
    const HController h = m_controllerHandle;
    const QByteArray driver = driverName.toUtf8();
    const QByteArray variable = variableName.toUtf8();
    run("createPenVariable", {{"driverName", !driverName.isEmpty()}, {"variableName", !variableName.isEmpty()}},
        {{QStringLiteral("CreatePenVar"), [=] { return CreatePenVar(h, driver.constData(), variable.constData()); }}});
}

// --- jobs --------------------------------------------------------------------------

void CKovlinkFunctionWorker::selectJob(QString jobname)
{
    const HController h = m_controllerHandle;
    const QByteArray name = jobname.toUtf8();
    CCall call{QStringLiteral("SelectNodeByName"), [=] { return SelectNodeByName(h, name.constData()); }};
    call.report = [jobname](QObject* sender, const QString& place, int) {
        CCALMessageHandler::instance()->appendMessage(CAL_CouldNotSelectJob, sender, place, QStringLiteral("NAME"),
                                                      jobname);
    };
    run("selectJob", {{"jobname", !jobname.isEmpty()}}, {call});
}

void CKovlinkFunctionWorker::selectJob(HNodeObject nodeHandle)
{
    const HController h = m_controllerHandle;
    run("selectJob", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("SelectNode"), [=] { return SelectNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::deselectJob(QString jobname)
{
    const HController h = m_controllerHandle;
    const QByteArray name = jobname.toUtf8();
    run("deselectJob", {{"jobname", !jobname.isEmpty()}},
        {{QStringLiteral("DeselectNodeByName"), [=] { return DeselectNodeByName(h, name.constData()); }}});
}

void CKovlinkFunctionWorker::deselectJob(HNodeObject nodeHandle)
{
    const HController h = m_controllerHandle;
    run("deselectJob", {{"nodeHandle", valid(nodeHandle)}},
        {{QStringLiteral("DeselectNode"), [=] { return DeselectNode(h, nodeHandle); }}});
}

void CKovlinkFunctionWorker::startJob()
{
    const HController h = m_controllerHandle;
    run("startJob", {}, {{QStringLiteral("JobStart"), [=] { return JobStart(h); }}});
}

void CKovlinkFunctionWorker::abortJob()
{
    const HController h = m_controllerHandle;
    run("abortJob", {}, {{QStringLiteral("JobAbort"), [=] { return JobAbort(h); }}});
}

void CKovlinkFunctionWorker::loadJob(QString fileName, bool clearFirst, bool select)
{
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toLocal8Bit();
    CCall call{QStringLiteral("LoadJob"), [=] { return LoadJob(h, file.constData(), clearFirst, select); }};
    call.report = [](QObject* sender, const QString& place, int) {
        CCALMessageHandler::instance()->appendMessage(CAL_CouldNotLoadJob, sender, place);
    };
    run("loadJob", {{"fileName", !fileName.isEmpty()}}, {call});
}

void CKovlinkFunctionWorker::saveJob(QString fileName, QString jobName)
{
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toUtf8();
    const QByteArray job = jobName.toUtf8();
    run("saveJob", {{"fileName", !fileName.isEmpty()}, {"jobName", !jobName.isEmpty()}},
        {fileSave(QStringLiteral("SaveJob"), fileName, [=] { return SaveJob(h, job.constData(), file.constData()); })});
}

void CKovlinkFunctionWorker::saveJobXML(QString fileName, QString jobName, int includeDependencies,
                                        int resetModified)
{
    // -15 (among others: the file could not be written) is a failure like any other.
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toUtf8();
    const QByteArray job = jobName.toUtf8();
    run("saveJobXML", {{"fileName", !fileName.isEmpty()}, {"jobName", !jobName.isEmpty()}},
        {fileSave(QStringLiteral("SaveJob"), fileName, [=] {
            return SaveJobXML(h, job.constData(), file.constData(), includeDependencies, resetModified);
        })});
}

void CKovlinkFunctionWorker::startGetJobLines(HNodeObject nodeHandle, int doSubNodes, uint getJobLinesCycleId)
{
    const HController h = m_controllerHandle;
    CCall call{QStringLiteral("GetJobLines"),
               [=] { return GetJobLines(h, nodeHandle, doSubNodes, int(getJobLinesCycleId)); }};
    // -8: interrupted on purpose by abortGetJobLines.
    call.accepted = [](int result) { return result == 0 || result == -8; };
    call.report = [h, nodeHandle](QObject* sender, const QString& place, int) {
        const QString name = CAbstractNode::getFullName(h, nodeHandle);
        if (!name.isEmpty())
            CCALMessageHandler::instance()->appendMessage(CAL_GetJobLinesFailed, sender, place,
                                                          QStringLiteral("NAME"), name);
    };
    run("startGetJobLines", {{"nodeHandle", valid(nodeHandle)}}, {call});
}

void CKovlinkFunctionWorker::abortGetJobLines()
{
    const HController h = m_controllerHandle;
    run("abortGetJobLines", {}, {{QStringLiteral("GetJobLinesAbort"), [=] { return GetJobLinesAbort(h); }}});
}

void CKovlinkFunctionWorker::beginSpecialJob(QString name, bool verify)
{
    // Every way out, a refused controller handle too, ends with specialJobCreated.
    m_endsWithSpecialJob = true;
    const HController h = m_controllerHandle;
    const QByteArray text = name.toUtf8();
    auto node = std::make_shared<HNodeObject>(TLV_INVALID_HANDLE_VALUE);
    CCall call{QStringLiteral("BeginSpecialJob"),
               [=] { return BeginSpecialJob(h, text.constData(), verify ? 1 : 0, node.get()); }};
    call.report = [](QObject* sender, const QString& place, int) {
        CCALMessageHandler::instance()->appendMessage(CAL_CouldNotBeginSpecialJob, sender, place);
    };
    CFrame frame;
    frame.succeeded = [this, node] { end(true, *node); };
    run("beginSpecialJob", {{"fileName", !name.isEmpty()}}, {call}, frame);
}

void CKovlinkFunctionWorker::endSpecialJob()
{
    // Ends with the call's result: a failed end is never reported as success.
    const HController h = m_controllerHandle;
    run("endSpecialJob", {}, {{QStringLiteral("EndSpecialJob"), [=] { return EndSpecialJob(h); }}});
}

// --- files, pens, fonts, correction data, configuration ---------------------------

void CKovlinkFunctionWorker::loadDataXMLFromFile(QString filename)
{
    loadDataXMLFile(filename, false);
}

void CKovlinkFunctionWorker::loadDistortionXML(QString filename)
{
    loadDataXMLFile(filename, true);
}

void CKovlinkFunctionWorker::loadDataXMLFile(const QString& filename, bool correction)
{
    const HController h = m_controllerHandle;
    const QByteArray file = filename.toLocal8Bit();
    // Set by the check of a correction file, which then sends nothing.
    auto refusal = std::make_shared<QString>();
    CCall call{QStringLiteral("LoadDataXMLFromFile"), [=] {
                   if (correction) {
                       *refusal = CCorrectionFileCheck::problemOfFile(h, filename);
                       if (!refusal->isEmpty())
                           return -15;
                   }
                   return LoadDataXMLFromFile(h, file.constData());
               }};
    call.report = [filename, refusal, correction](QObject* sender, const QString& place, int result) {
        // The check's own words first.
        QString reason = *refusal;
        if (reason.isEmpty() && result == -17)
            reason = QStringLiteral("File does not exist.");
        else if (reason.isEmpty() && result == -10)
            reason = QStringLiteral("Firmware does not support this feature.");
        else if (reason.isEmpty() && correction && result == -15)
            reason = QStringLiteral("The controller refused the file's content.");
        CCALMessageHandler::instance()->appendMessage(CAL_LoadDataXMLFileFailed, sender, place,
                                                      QStringLiteral("FILENAME"), filename,
                                                      QStringLiteral("REASON"), reason);
    };
    CFrame frame;
    frame.checkControllerHandle = false;
    run("loadDataXMLFromFile", {}, {call}, frame);
}

void CKovlinkFunctionWorker::loadDataXML(QString xmldata)
{
    const HController h = m_controllerHandle;
    const QByteArray text = xmldata.toLocal8Bit();
    CCall call{QStringLiteral("LoadDataXML"), [=] { return LoadDataXML(h, text.constData()); }};
    call.report = [](QObject* sender, const QString& place, int result) {
        const QString reason = result == -10 ? QStringLiteral("Firmware does not support this feature.") : QString();
        CCALMessageHandler::instance()->appendMessage(CAL_LoadDataXMLFailed, sender, place,
                                                      QStringLiteral("REASON"), reason);
    };
    CFrame frame;
    frame.checkControllerHandle = false;
    run("loadDataXML", {}, {call}, frame);
}

void CKovlinkFunctionWorker::loadPen(QString fileName, QString penName)
{
    m_exclusive = &penLoadingMutex();
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toLocal8Bit();
    const QByteArray pen = (penName.isEmpty() ? QFileInfo(fileName).baseName() : penName).toUtf8();
    run("loadPen", {{"fileName", !fileName.isEmpty()}},
        {{QStringLiteral("LoadPen"), [=] { return LoadPen(h, pen.constData(), file.constData()); }}});
}

void CKovlinkFunctionWorker::savePen(QString fileName, QString penName)
{
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toUtf8();
    const QByteArray pen = penName.toUtf8();
    run("savePen", {{"fileName", !fileName.isEmpty()}, {"penName", !penName.isEmpty()}},
        {fileSave(QStringLiteral("SavePen"), fileName, [=] { return SavePen(h, pen.constData(), file.constData()); })});
}

void CKovlinkFunctionWorker::loadFont(QString fileName)
{
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toLocal8Bit();
    run("loadFont", {{"fileName", !fileName.isEmpty()}},
        {{QStringLiteral("LoadFont"), [=] { return LoadFont(h, file.constData()); }}});
}

void CKovlinkFunctionWorker::distortionFile(const char* slot, const QString& fileName, const QString& callName,
                                            int (*call)(HController, int, const char*))
{
    const HController h = m_controllerHandle;
    const QByteArray file = fileName.toLocal8Bit();
    auto head = std::make_shared<int>(TLV_INVALID_HANDLE_VALUE);
    // Kovlink answers 0 for a controller without heads: no head either.
    CCall getHead{QStringLiteral("GetHead"), [=] {
                      *head = GetHead(h, 0);
                      return valid(*head) && *head != 0 ? 0 : -15;
                  }};
    const std::function<int()> withHead = [=] { return call(h, *head, file.constData()); };
    run(slot, {{"fileName", !fileName.isEmpty()}},
        {getHead, call == &SaveDistortion ? fileSave(callName, fileName, withHead) : CCall{callName, withHead}});
}

void CKovlinkFunctionWorker::loadDistortion(QString fileName)
{
    distortionFile("loadDistortion", fileName, QStringLiteral("LoadDistortion"), &LoadDistortion);
}

void CKovlinkFunctionWorker::saveDistortion(QString fileName)
{
    distortionFile("saveDistortion", fileName, QStringLiteral("SaveDistortion"), &SaveDistortion);
}

void CKovlinkFunctionWorker::saveDistortionXML(QString filename)
{
    const HController h = m_controllerHandle;
    const QByteArray file = filename.toUtf8();
    run("saveDistortionXML", {{"fileName", !filename.isEmpty()}},
        {fileSave(QStringLiteral("SaveDistortion"), filename,
                  [=] { return SaveTreeXML(h, TLV_INVALID_HANDLE_VALUE, file.constData()); })});
}

void CKovlinkFunctionWorker::saveConfiguration()
{
    const HController h = m_controllerHandle;
    run("saveConfiguration", {}, {{QStringLiteral("WriteToNVRAM"), [=] { return WriteToNVRAM(h); }}});
}

// --- job-node transformations ------------------------------------------------------

namespace {

// Values this close to zero leave the geometry unchanged (and a zero scale
// factor would collapse it).
bool negligible(double value)
{
    return std::abs(value) <= double(FLT_EPSILON);
}

} // namespace

void CKovlinkFunctionWorker::transformJobNodes(
    const char* slot, HNodeObject viewedNodeHandle, const QList<HNodeObject>& nodesToModify, bool unchanged,
    const QString& callName, const std::function<int(HController, HNodeObject, HNodeObjectCollection)>& send)
{
    const HController h = m_controllerHandle;
    auto collection = std::make_shared<HNodeObjectCollection>(TLV_INVALID_HANDLE_VALUE);
    // Kovlink answers 0 for a collection it could not make, as all ones.
    CCall create{QStringLiteral("CreateNodeObjectCollection"), [=] {
                     *collection = CreateNodeObjectCollection(h);
                     return valid(*collection) && *collection != 0 ? 0 : -15;
                 }};
    create.report = [](QObject* sender, const QString& place, int) {
        CCALMessageHandler::instance()->appendMessage(CAL_APIFunctionCallFailed, sender, place,
                                                      QStringLiteral("NAME"),
                                                      QStringLiteral("CreateNodeObjectCollection"));
    };
    CCall transform{callName, [=] {
                        for (HNodeObject node : nodesToModify)
                            AddNodeObject(h, *collection, node);
                        const int result = send(h, viewedNodeHandle, *collection);
                        DestroyNodeObjectCollection(h, *collection);
                        return result;
                    }};
    run(slot, {{"viewedNodeHandle", valid(viewedNodeHandle)}, {"nodesToModify", !nodesToModify.isEmpty()}},
        unchanged ? QList<CCall>() : QList<CCall>{create, transform});
}

void CKovlinkFunctionWorker::sendMatrix(const char* slot, HNodeObject viewedNodeHandle,
                                        const QList<HNodeObject>& nodesToModify, bool unchanged,
                                        const QTransform& t)
{
    // Kovlink's map is x' = a*x + b*y + c, y' = d*x + e*y + f: the rows of
    // the transform, so (m11, m21, dx) and then (m12, m22, dy).
    transformJobNodes(slot, viewedNodeHandle, nodesToModify, unchanged, QStringLiteral("JobNodesTransform"),
                      [=](HController h, HNodeObject viewed, HNodeObjectCollection collection) {
                          return JobNodesTransform(h, viewed, collection, float(t.m11()), float(t.m21()),
                                                   float(t.dx()), float(t.m12()), float(t.m22()), float(t.dy()));
                      });
}

void CKovlinkFunctionWorker::jobNodesOffset(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify,
                                            QPointF offset)
{
    transformJobNodes("jobNodesOffset", viewedNodeHandle, nodesToModify,
                      negligible(offset.x()) && negligible(offset.y()), QStringLiteral("JobNodesOffset"),
                      [=](HController h, HNodeObject viewed, HNodeObjectCollection collection) {
                          return JobNodesOffset(h, viewed, collection, float(offset.x()), float(offset.y()));
                      });
}

void CKovlinkFunctionWorker::jobNodesRotate(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify,
                                            float angle, QPointF rotationCenter)
{
    transformJobNodes("jobNodesRotate", viewedNodeHandle, nodesToModify, std::abs(angle) <= FLT_EPSILON,
                      QStringLiteral("JobNodesRotate"),
                      [=](HController h, HNodeObject viewed, HNodeObjectCollection collection) {
                          return JobNodesRotate(h, viewed, collection, float(rotationCenter.x()),
                                                float(rotationCenter.y()), angle);
                      });
}

void CKovlinkFunctionWorker::jobNodesScale(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify,
                                           QPointF scale, QPointF origin)
{
    transformJobNodes("jobNodesScale", viewedNodeHandle, nodesToModify,
                      negligible(scale.x()) || negligible(scale.y()), QStringLiteral("JobNodesScale"),
                      [=](HController h, HNodeObject viewed, HNodeObjectCollection collection) {
                          return JobNodesScale(h, viewed, collection, float(origin.x()), float(origin.y()),
                                               float(scale.x()), float(scale.y()));
                      });
}

void CKovlinkFunctionWorker::jobNodesSlant(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify,
                                           QPointF factors, QPointF origin)
{
    // The shear about the origin: x' = x + fx*(y - oy), y' = fy*(x - ox) + y.
    const qreal fx = factors.x();
    const qreal fy = factors.y();
    const QTransform shear(1.0, fy, fx, 1.0, -fx * origin.y(), -fy * origin.x());
    sendMatrix("jobNodesSlant", viewedNodeHandle, nodesToModify, negligible(fx) && negligible(fy), shear);
}

void CKovlinkFunctionWorker::jobNodesTransform(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify,
                                               QTransform transform)
{
    sendMatrix("jobNodesTransform", viewedNodeHandle, nodesToModify, false, transform);
}

} // namespace TLV_CAL
