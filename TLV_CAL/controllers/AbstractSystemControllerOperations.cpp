// Asynchronous operations: the operation frame, value writes, node
// structure, jobs and files, each run by a function worker.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/operations/ControllerLifeline.h"
#include "TLV_CAL/operations/KovlinkFunctionWorker.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/util/FileUtil.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace TLV_CAL {

// --- asynchronous operations -------------------------------------------------

void CAbstractSystemController::retireWorkerLifeline()
{
    m_workerLifeline->retire();
}

bool CAbstractSystemController::mayStartOperation() const
{
    return getConnectionState() == Connected && getControllerHandle() != TLV_INVALID_HANDLE_VALUE;
}

CKovlinkFunctionWorker* CAbstractSystemController::beginOperation(const QString& description, uint* operationId,
                                                                  const std::function<void()>& before)
{
    *operationId = 0;
    const HController handle = getControllerHandle();
    if (getConnectionState() != Connected || handle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    const uint id = m_operationCounter.next();
    {
        QWriteLocker locker(&m_operationMapLock);
        m_runningOperations.insert(id, description);
    }
    if (before)
        before();
    auto* worker = new CKovlinkFunctionWorker(this, id, handle, nullptr);
    connect(worker, &CKovlinkFunctionWorker::finished, this, &CAbstractSystemController::onFunctionWorkerFinished);
    *operationId = id;
    return worker;
}

uint CAbstractSystemController::startOperation(const QString& description, const char* slot,
                                                const COperationSetup& setup, QGenericArgument a0,
                                                QGenericArgument a1, QGenericArgument a2, QGenericArgument a3)
{
    uint id = 0;
    CKovlinkFunctionWorker* worker =
        beginOperation(QStringLiteral("CAbstractSystemController::") + description, &id, setup.before);
    if (!worker)
        return 0;
    if (setup.prepare)
        setup.prepare(worker);
    if (!QMetaObject::invokeMethod(worker, slot, Qt::QueuedConnection, a0, a1, a2, a3)) {
        // Never runs: it gives up its turn, and the operation ends as failed.
        disconnect(worker, nullptr, this, nullptr);
        worker->deleteLater();
        QMetaObject::invokeMethod(
            this, [this, id] { onFunctionWorkerFinished(id, false); }, Qt::QueuedConnection);
    }
    return id;
}

uint CAbstractSystemController::invokeOperation(const QString& description, const char* slot, QGenericArgument a0,
                                                 QGenericArgument a1, QGenericArgument a2)
{
    // Every caller passes the node handle first.
    const HNodeObject node = *static_cast<const HNodeObject*>(a0.data());
    COperationSetup setup;
    setup.prepare = [this, node](CKovlinkFunctionWorker* worker) {
        worker->setOrder(m_operationOrder, node, m_operationOrder->take(node));
    };
    return startOperation(description, slot, setup, a0, a1, a2);
}

uint CAbstractSystemController::setNodeValueAsString(HNodeObject node, const QString& value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsString"), "setNodeValueAsString", Q_ARG(HNodeObject, node),
                           Q_ARG(QString, value));
}

uint CAbstractSystemController::setNodeValueAsBool(HNodeObject node, bool value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsBool"), "setNodeValueAsBool", Q_ARG(HNodeObject, node),
                           Q_ARG(bool, value));
}

uint CAbstractSystemController::setNodeValueAsInt(HNodeObject node, int value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsInt"), "setNodeValueAsInt", Q_ARG(HNodeObject, node),
                           Q_ARG(int, value));
}

uint CAbstractSystemController::setNodeValueAsInt64(HNodeObject node, qint64 value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsInt64"), "setNodeValueAsInt64", Q_ARG(HNodeObject, node),
                           Q_ARG(qint64, value));
}

uint CAbstractSystemController::setNodeValueAsFloat(HNodeObject node, float value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsFloat"), "setNodeValueAsFloat", Q_ARG(HNodeObject, node),
                           Q_ARG(float, value));
}

uint CAbstractSystemController::setNodeValueAsFloat64(HNodeObject node, double value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsFloat64"), "setNodeValueAsFloat64",
                           Q_ARG(HNodeObject, node), Q_ARG(double, value));
}

uint CAbstractSystemController::setNodeValueAsBinary(HNodeObject node, QByteArray& value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsBinary"), "setNodeValueAsBinary", Q_ARG(HNodeObject, node),
                           Q_ARG(QByteArray, value));
}

uint CAbstractSystemController::setNodeValueAsBinaryAndStoreLocal(HNodeObject node, QByteArray& value)
{
    return invokeOperation(QStringLiteral("setNodeValueAsBinaryAndStoreLocal"), "setNodeValueAsBinaryAndStoreLocal",
                           Q_ARG(HNodeObject, node), Q_ARG(QByteArray, value));
}

uint CAbstractSystemController::setNodeFlags(HNodeObject node, unsigned int flags)
{
    return invokeOperation(QStringLiteral("setNodeFlags"), "setNodeFlags", Q_ARG(HNodeObject, node),
                           Q_ARG(uint, flags));
}

uint CAbstractSystemController::setNodeMinMaxValue(HNodeObject node, float minimum, float maximum)
{
    return invokeOperation(QStringLiteral("setNodeMinMaxValue"), "setNodeMinMaxValue", Q_ARG(HNodeObject, node),
                           Q_ARG(float, minimum), Q_ARG(float, maximum));
}

uint CAbstractSystemController::setNodeUnit(HNodeObject node, const QString& unit)
{
    return invokeOperation(QStringLiteral("setNodeUnit"), "setNodeUnit", Q_ARG(HNodeObject, node),
                           Q_ARG(QString, unit));
}

void CAbstractSystemController::onFunctionWorkerFinished(uint operationId, bool success)
{
    if (!isOperationRunning(operationId))
        return;
    {
        QWriteLocker locker(&m_operationMapLock);
        m_runningOperations.remove(operationId);
    }
    emit operationFinished(operationId, success);
}

void CAbstractSystemController::onReqestedNodeNameChanged(uint operationId, QString path, QString newName)
{
    emit reqestedNodeNameChanged(this, operationId, path, newName);
}

void CAbstractSystemController::onNewSubtreeLoaded(uint operationId, QString path, QString subtreeName)
{
    emit newSubtreeLoaded(this, operationId, path, subtreeName);
}

void CAbstractSystemController::onSpecialJobCreated(uint operationId, bool success, HNodeObject nodeHandle)
{
    {
        QWriteLocker locker(&m_operationMapLock);
        m_runningOperations.remove(operationId);
    }
    emit specialJobCreated(operationId, success, nodeHandle);
}

bool CAbstractSystemController::isOperationRunning(uint operationId) const
{
    QReadLocker locker(&m_operationMapLock);
    return m_runningOperations.contains(operationId);
}

bool CAbstractSystemController::waitForOperationFinished(uint operationId, int timeout)
{
    try {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread()) {
            CCALMessageHandler::instance()->appendMessage(
                CAL_OperationFailed, this, QStringLiteral("CAbstractSystemController::waitForOperationFinished()"),
                QStringLiteral("OPERATION"), QStringLiteral("waitForOperationFinished"), QStringLiteral("CAUSE"),
                QStringLiteral("CAbstractSystemController::waitForOperationFinished is called from the main thread "
                               "of the application. This may lead to several problems."),
                QStringLiteral("REMEDY"), QStringLiteral("Call this method from inside a thread only."));
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (!isOperationRunning(operationId))
                return true;
            if (clock.elapsed() > qint64(timeout))
                return false;
            QThread::msleep(1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::waitForOperationFinished()"));
    }
    return false;
}

// --- node structure operations -------------------------------------------------

uint CAbstractSystemController::createNode(const QString& name, QString type, int index)
{
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::reqestedNodeNameChanged, this,
                &CAbstractSystemController::onReqestedNodeNameChanged);
    };
    return startOperation(QStringLiteral("createNode, name = %1, type = %2").arg(name, type), "createNodeByTypeString",
                          setup, Q_ARG(QString, name), Q_ARG(QString, type), Q_ARG(int, index));
}

uint CAbstractSystemController::createNode(const QString& name, VAR_TYPE type, int index)
{
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::reqestedNodeNameChanged, this,
                &CAbstractSystemController::onReqestedNodeNameChanged);
    };
    return startOperation(QStringLiteral("createNode, name = %1, type = %2").arg(name).arg(int(type)),
                          "createNodeByVarType", setup, Q_ARG(QString, name), Q_ARG(VAR_TYPE, type),
                          Q_ARG(int, index));
}

uint CAbstractSystemController::createPenVariable(const QString& driverName, const QString& variableName)
{
    return startOperation(QStringLiteral("createPenVariable, driver = %1, variable = %2").arg(driverName, variableName),
                          "createPenVariable", COperationSetup(), Q_ARG(QString, driverName),
                          Q_ARG(QString, variableName));
}

uint CAbstractSystemController::deleteNode(const QString& name)
{
    COperationSetup setup;
    setup.before = [this, name] {
        const HController handle = getControllerHandle();
        // Listeners hear of the deletion before the request leaves, even of a
        // node the cache does not know (all ones).
        emit subtreeDeleting(handle, GetNodeFromCache(handle, name.toUtf8().constData()));
    };
    return startOperation(QStringLiteral("deleteNode, Name = %1").arg(name), "deleteNodeByName", setup,
                          Q_ARG(QString, name));
}

uint CAbstractSystemController::deleteNode(HNodeObject node)
{
    COperationSetup setup;
    setup.before = [this, node] { emit subtreeDeleting(getControllerHandle(), node); };
    return startOperation(QStringLiteral("deleteNode, Handle = %1").arg(node), "deleteNodeByHandle", setup,
                          Q_ARG(HNodeObject, node));
}

uint CAbstractSystemController::deleteNode(CAbstractNode* node)
{
    return node ? deleteNode(node->getNodeHandle()) : 0;
}

uint CAbstractSystemController::renameNode(HNodeObject node, const QString& newName)
{
    if (!mayStartOperation())
        return 0;
    static const QRegularExpression separators(QStringLiteral("[.,;:]"));
    if (newName.isEmpty() || newName != newName.trimmed() || newName.contains(separators)) {
        CAbstractNode* renamed = getNode(node);
        CCALMessageHandler::instance()->appendMessage(CAL_IllegalNodeName, this,
                                                      QStringLiteral("CAbstractSystemController::renameNode()"),
                                                      QStringLiteral("NAME"), newName, QStringLiteral("NODENAME"),
                                                      renamed ? renamed->getFullName() : QString());
        return 0;
    }
    return startOperation(QStringLiteral("renameNode, Handle = %1, newName = %2").arg(node).arg(newName),
                          "renameNode", COperationSetup(), Q_ARG(HNodeObject, node), Q_ARG(QString, newName));
}

uint CAbstractSystemController::moveSubtree(HNodeObject node, HNodeObject target, int index)
{
    return startOperation(
        QStringLiteral("moveSubtree, moveNodeHandle = %1, targetNodeHandle = %2").arg(node).arg(target),
        "moveSubtree", COperationSetup(), Q_ARG(HNodeObject, node), Q_ARG(HNodeObject, target), Q_ARG(int, index));
}

uint CAbstractSystemController::moveSubtree(CAbstractNode* node, CAbstractNode* target, int index)
{
    const char* missing = !node ? "moveNode" : !target ? "targetNode" : nullptr;
    if (missing) {
        CCALMessageHandler::instance()->appendMessage(CAL_ParameterValidationFailed, this,
                                                      QStringLiteral("CAbstractSystemController::moveSubtree()"),
                                                      QStringLiteral("PARAM"), QLatin1String(missing));
        return 0;
    }
    return moveSubtree(node->getNodeHandle(), target->getNodeHandle(), index);
}

uint CAbstractSystemController::loadSubtreeFromString(CAbstractNode* target, const QString& text, int index)
{
    if (!mayStartOperation() || !target || target->getNodeHandle() == TLV_INVALID_HANDLE_VALUE)
        return 0;
    const HNodeObject handle = target->getNodeHandle();
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::newSubtreeLoaded, this,
                &CAbstractSystemController::onNewSubtreeLoaded);
    };
    return startOperation(QStringLiteral("loadSubtreeFromString, targetNodeHandle = %1").arg(handle), "loadSubtree",
                          setup, Q_ARG(HNodeObject, handle), Q_ARG(QString, text), Q_ARG(int, index));
}

uint CAbstractSystemController::loadSubtreeFromFile(CAbstractNode* target, const QString& path, int index)
{
    static const QString place = QStringLiteral("CAbstractSystemController::loadSubtreeFromFile()");
    if (!QFileInfo::exists(path)) {
        CCALMessageHandler::instance()->appendMessage(CAL_FileNotFound, this, place, QStringLiteral("FILE"), path);
        return 0;
    }
    // A subtree file is a job file in all but name, under the job bound.
    using TLV_Common::CFileUtil;
    QByteArray bytes;
    qint64 size = 0;
    QString cause;
    const CFileUtil::ReadResult read = CFileUtil::readWholeFileWithin(path, CFileUtil::MaxJobFileBytes, bytes, &size, &cause);
    if (read == CFileUtil::ReadResult::TooLarge) {
        CCALMessageHandler::instance()->appendMessage(CAL_FileTooLarge, this, place, QStringLiteral("FILE"), path,
                                                      QStringLiteral("SIZE"), QString::number(size),
                                                      QStringLiteral("LIMIT"),
                                                      QString::number(CFileUtil::MaxJobFileBytes));
        return 0;
    }
    if (read != CFileUtil::ReadResult::Read) {
        CCALMessageHandler::instance()->appendMessage(CAL_FileOpenFailed, this, place, QStringLiteral("FILE"), path,
                                                      QStringLiteral("ERRORDETAILS"),
                                                      tr("Open text file for read operation failed: %1").arg(cause));
        return 0;
    }
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    QTextStream stream(bytes, QIODevice::ReadOnly | QIODevice::Text);
    return loadSubtreeFromString(target, stream.readAll(), index);
}

QString CAbstractSystemController::saveSubtreeToString(CAbstractNode* node)
{
    try {
        if (!mayStartOperation() || !node || node->getNodeHandle() == TLV_INVALID_HANDLE_VALUE)
            return QString();
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        char* dump = SaveTreeAsString(getControllerHandle(), node->getNodeHandle());
        if (!dump)
            return QString();
        const QString text = QString::fromUtf8(dump);
        FreeSaveTreeString(dump);
        return text;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::saveSubtreeToString()"));
    }
    return QString();
}

void CAbstractSystemController::saveSubtreeToFile(CAbstractNode* node, const QString& path)
{
    static const QString place = QStringLiteral("CAbstractSystemController::saveSubtreeToFile()");
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    const QString text = saveSubtreeToString(node);
    if (text.isEmpty()) {
        // Nothing to write: an existing file stays as it was.
        CCALMessageHandler::instance()->appendMessage(
            CAL_OperationFailed, this, place, QStringLiteral("OPERATION"), QStringLiteral("saveSubtreeToString"),
            QStringLiteral("CAUSE"), tr("The function call returned an empty string."), QStringLiteral("REMEDY"),
            QString());
        return;
    }
    // Written aside and moved into place: a failed save keeps an earlier file.
    // The text goes out in the locale's encoding, as a text stream writes it.
    QString cause;
    if (!TLV_Common::CFileUtil::saveWholeFile(path, text.toLocal8Bit(), &cause)) {
        CCALMessageHandler::instance()->appendMessage(
            CAL_OperationFailed, this, place, QStringLiteral("OPERATION"), QStringLiteral("saveSubtreeToFile"),
            QStringLiteral("CAUSE"),
            tr("The file %1 could not be written: %2. An earlier file of that name was kept as it was.")
                .arg(QDir::toNativeSeparators(path), cause),
            QStringLiteral("REMEDY"), tr("Free some space or choose another folder, then save again."));
    }
}

// --- job operations ------------------------------------------------------------

uint CAbstractSystemController::selectJob(const QString& name)
{
    return startOperation(QStringLiteral("selectJob, name = %1").arg(name), "selectJob", COperationSetup(),
                          Q_ARG(QString, name));
}

uint CAbstractSystemController::selectJob(HNodeObject node)
{
    return startOperation(QStringLiteral("selectJob, Handle = %1").arg(node), "selectJob", COperationSetup(),
                          Q_ARG(HNodeObject, node));
}

uint CAbstractSystemController::selectJob(CAbstractNode* node)
{
    return node ? selectJob(node->getNodeHandle()) : 0;
}

uint CAbstractSystemController::deselectJob(const QString& name)
{
    return startOperation(QStringLiteral("deselectJob, name = %1").arg(name), "deselectJob", COperationSetup(),
                          Q_ARG(QString, name));
}

uint CAbstractSystemController::deselectJob(HNodeObject node)
{
    return startOperation(QStringLiteral("deselectJob, Handle = %1").arg(node), "deselectJob", COperationSetup(),
                          Q_ARG(HNodeObject, node));
}

uint CAbstractSystemController::deselectJob(CAbstractNode* node)
{
    return node ? deselectJob(node->getNodeHandle()) : 0;
}

uint CAbstractSystemController::deselectJob()
{
    return deselectJob(getSelectedNode());
}

uint CAbstractSystemController::startJob()
{
    return startOperation(QStringLiteral("startJob"), "startJob", COperationSetup());
}

uint CAbstractSystemController::abortJob()
{
    return startOperation(QStringLiteral("abortJob"), "abortJob", COperationSetup());
}

uint CAbstractSystemController::beginSpecialJob(const QString& name, bool verify)
{
    COperationSetup setup;
    setup.prepare = [this](CKovlinkFunctionWorker* worker) {
        connect(worker, &CKovlinkFunctionWorker::specialJobCreated, this,
                &CAbstractSystemController::onSpecialJobCreated);
    };
    return startOperation(QStringLiteral("beginSpecialJob, name = %1").arg(name), "beginSpecialJob", setup,
                          Q_ARG(QString, name), Q_ARG(bool, verify));
}

uint CAbstractSystemController::endSpecialJob()
{
    return startOperation(QStringLiteral("endSpecialJob"), "endSpecialJob", COperationSetup());
}

uint CAbstractSystemController::startGetJobLines(HNodeObject node, int doSubNodes, uint cycleId)
{
    if (node == TLV_INVALID_HANDLE_VALUE)
        return 0;
    return startOperation(QStringLiteral("startGetJobLines, Handle = %1").arg(node), "startGetJobLines",
                          COperationSetup(), Q_ARG(HNodeObject, node), Q_ARG(int, doSubNodes), Q_ARG(uint, cycleId));
}

uint CAbstractSystemController::abortGetJobLines()
{
    return startOperation(QStringLiteral("abortGetJobLines"), "abortGetJobLines", COperationSetup());
}

uint CAbstractSystemController::jobNodesOffset(HNodeObject viewed, QList<HNodeObject> nodes, QPointF offset)
{
    return startOperation(QStringLiteral("jobNodesOffset"), "jobNodesOffset", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(QPointF, offset));
}

uint CAbstractSystemController::jobNodesRotate(HNodeObject viewed, QList<HNodeObject> nodes, float angle,
                                                QPointF centre)
{
    return startOperation(QStringLiteral("jobNodesRotate"), "jobNodesRotate", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(float, angle),
                          Q_ARG(QPointF, centre));
}

uint CAbstractSystemController::jobNodesScale(HNodeObject viewed, QList<HNodeObject> nodes, QPointF scale,
                                               QPointF origin)
{
    return startOperation(QStringLiteral("jobNodesScale"), "jobNodesScale", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(QPointF, scale),
                          Q_ARG(QPointF, origin));
}

uint CAbstractSystemController::jobNodesSlant(HNodeObject viewed, QList<HNodeObject> nodes, QPointF factors,
                                               QPointF origin)
{
    return startOperation(QStringLiteral("jobNodesSlant"), "jobNodesSlant", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes), Q_ARG(QPointF, factors),
                          Q_ARG(QPointF, origin));
}

uint CAbstractSystemController::jobNodesTransform(HNodeObject viewed, QList<HNodeObject> nodes,
                                                   QTransform transform)
{
    return startOperation(QStringLiteral("jobNodesTransform"), "jobNodesTransform", COperationSetup(),
                          Q_ARG(HNodeObject, viewed), Q_ARG(QList<HNodeObject>, nodes),
                          Q_ARG(QTransform, transform));
}

uint CAbstractSystemController::loadJob(const QString& file, bool clearFirst, bool select)
{
    COperationSetup setup;
    if (clearFirst) {
        setup.before = [this] {
            CAbstractNode* jobs = m_usrJobNode.load();
            if (!jobs)
                return;
            const HController handle = getControllerHandle();
            // Listeners let go of every job before the load request leaves.
            for (HNodeObject child : CAbstractNode::childNodeHandles(handle, jobs->getNodeHandle())) {
                if (child == TLV_INVALID_HANDLE_VALUE)
                    continue;
                if (CAbstractNode* existing = findExistingNode(child))
                    qDebug() << "CAbstractSystemController::loadJob, clearing" << existing->getFullName();
                emit subtreeDeleting(handle, child);
            }
        };
    }
    return startOperation(QStringLiteral("loadJob, filename = %1").arg(file), "loadJob", setup,
                          Q_ARG(QString, file), Q_ARG(bool, clearFirst), Q_ARG(bool, select));
}

uint CAbstractSystemController::saveJob(const QString& file, const QString& job, int includeDependencies,
                                         int resetModified)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool xml = suffix.contains(QLatin1String("jobx"))
                     || (suffix.contains(QLatin1String("xml")) && hasFeature(QStringLiteral("XMLJobFileFormat")));
    const QString description = QStringLiteral("saveJob, filename = %1").arg(file);
    if (xml)
        return startOperation(description, "saveJobXML", COperationSetup(), Q_ARG(QString, file), Q_ARG(QString, job),
                              Q_ARG(int, includeDependencies), Q_ARG(int, resetModified));
    return startOperation(description, "saveJob", COperationSetup(), Q_ARG(QString, file), Q_ARG(QString, job));
}

// --- file operations ---------------------------------------------------------------

uint CAbstractSystemController::loadPen(const QString& file, const QString& pen)
{
    return startOperation(QStringLiteral("loadPen, filename = %1").arg(file), "loadPen", COperationSetup(),
                          Q_ARG(QString, file), Q_ARG(QString, pen));
}

uint CAbstractSystemController::savePen(const QString& file, const QString& pen)
{
    return startOperation(QStringLiteral("savePen, filename = %1").arg(file), "savePen", COperationSetup(),
                          Q_ARG(QString, file), Q_ARG(QString, pen));
}

uint CAbstractSystemController::loadFont(const QString& file)
{
    return startOperation(QStringLiteral("loadFont, filename = %1").arg(file), "loadFont", COperationSetup(),
                          Q_ARG(QString, file));
}

uint CAbstractSystemController::loadDistortion(const QString& file)
{
    // Only the exact lower-case ending names the XML form.
    const char* slot = file.endsWith(QLatin1String(".dstx")) ? "loadDistortionXML" : "loadDistortion";
    return startOperation(QStringLiteral("loadDistortion, filename = %1").arg(file), slot, COperationSetup(),
                          Q_ARG(QString, file));
}

uint CAbstractSystemController::saveDistortion(const QString& file)
{
    return startOperation(QStringLiteral("saveDistortion, filename = %1").arg(file), "saveDistortion",
                          COperationSetup(), Q_ARG(QString, file));
}

uint CAbstractSystemController::saveDistortionXML(const QString& file)
{
    return startOperation(QStringLiteral("saveDistortionXML, filename = %1").arg(file), "saveDistortionXML",
                          COperationSetup(), Q_ARG(QString, file));
}

uint CAbstractSystemController::loadDataXML(const QString& xml)
{
    return startOperation(QStringLiteral("loadDataXML"), "loadDataXML", COperationSetup(), Q_ARG(QString, xml));
}

uint CAbstractSystemController::loadDataXMLFromFile(const QString& file)
{
    return startOperation(QStringLiteral("loadDataXMLFromFile, filename = %1").arg(file), "loadDataXMLFromFile",
                          COperationSetup(), Q_ARG(QString, file));
}

uint CAbstractSystemController::saveConfiguration()
{
    return startOperation(QStringLiteral("saveConfiguration"), "saveConfiguration", COperationSetup());
}

} // namespace TLV_CAL
