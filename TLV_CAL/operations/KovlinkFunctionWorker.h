#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <functional>
#include <initializer_list>
#include <memory>

class QMutex;

namespace TLV_Common {
class CActivityGuard;
}

namespace TLV_CAL {

class CAbstractSystemController;
class CControllerLifeline;
class COperationOrder;

// Carries out one asynchronous controller operation: the controller invokes
// one slot by name (queued); the worker lives on the operation dispatch
// thread, where the slot checks its arguments and hands its Kovlink calls to
// the operation pool ("KovlinkFunctionWorkerThread"), node writes through the
// node's queue. The calls' thread emits the result and lets the worker go.
class TLV_CAL_EXPORT CKovlinkFunctionWorker : public QObject
{
    Q_OBJECT

public:
    CKovlinkFunctionWorker(CAbstractSystemController* controller, uint operationId, HController controllerHandle,
                           QObject* parent = nullptr);
    ~CKovlinkFunctionWorker() override;

    // Makes the slot's calls wait in the node's queue until earlier writes of
    // the node have ended; set before the slot is invoked.
    void setOrder(std::shared_ptr<COperationOrder> order, HNodeObject node, unsigned long long ticket);

signals:
    void finished(uint operationId, bool success);
    void reqestedNodeNameChanged(uint operationId, QString path, QString newName);
    void newSubtreeLoaded(uint operationId, QString path, QString subtreeName);
    void specialJobCreated(uint operationId, bool success, HNodeObject nodeHandle);

private slots:
    void createNodeByVarType(QString nodeName, VAR_TYPE varType, int nodeIndex);
    void createNodeByTypeString(QString nodeName, QString nodeType, int nodeIndex);
    void deleteNodeByName(QString nodeName);
    void deleteNodeByHandle(HNodeObject nodeHandle);
    void moveSubtree(HNodeObject moveNodeHandle, HNodeObject targetNodeHandle, int index = -1);
    void renameNode(HNodeObject nodeHandle, QString newName);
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
    void createDevice(QString driverName, QString deviceName);
    void deleteDevice(HDevice deviceHandle);
    void activateDevice(HDevice deviceHandle);
    void deactivateDevice(HDevice deviceHandle);
    void setDeviceManaged(HDevice deviceHandle);
    void setDeviceUnmanaged(HDevice deviceHandle);
    void resetDevice(HDevice deviceHandle);
    void createPenVariable(QString driverName, QString variableName);
    void selectJob(QString jobname);
    void selectJob(HNodeObject nodeHandle);
    void deselectJob(QString jobname);
    void deselectJob(HNodeObject nodeHandle);
    void startJob();
    void abortJob();
    void loadDataXMLFromFile(QString filename);
    // A correction file (".dstx"): checked whole before any of it is sent.
    void loadDistortionXML(QString filename);
    void loadDataXML(QString xmldata);
    void loadJob(QString fileName, bool clearFirst, bool select);
    void saveJob(QString fileName, QString jobName);
    void saveJobXML(QString fileName, QString jobName, int includeDependencies, int resetModified);
    void loadPen(QString fileName, QString penName);
    void savePen(QString fileName, QString penName);
    void loadFont(QString fileName);
    void loadDistortion(QString fileName);
    void saveDistortion(QString fileName);
    void saveDistortionXML(QString filename);
    void loadSubtree(HNodeObject targetNodeHandle, QString subtreeString, int index);
    void saveConfiguration();
    void startGetJobLines(HNodeObject nodeHandle, int doSubNodes, uint getJobLinesCycleId);
    void abortGetJobLines();
    void beginSpecialJob(QString name, bool verify);
    void endSpecialJob();
    // Job-node transformations in the viewed node's coordinates; values that
    // leave the geometry unchanged end with success without a request.
    void jobNodesOffset(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify, QPointF offset);
    void jobNodesRotate(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify, float angle,
                        QPointF rotationCenter);
    void jobNodesScale(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify, QPointF scale,
                       QPointF origin);
    void jobNodesSlant(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify, QPointF factors,
                       QPointF origin);
    void jobNodesTransform(HNodeObject viewedNodeHandle, QList<HNodeObject> nodesToModify, QTransform transform);

private:
    void loadDataXMLFile(const QString& filename, bool correction);
    enum class Activity { None, Background, Foreground };
    // An argument and whether it is valid; reported by its name when not.
    struct CCheck
    {
        const char* param;
        bool valid;
    };
    // One Kovlink call: its name for reports, whether a result counts as
    // success (default: 0) and a report of its own in place of the
    // Kovlink error (`report`).
    struct CCall
    {
        QString name;
        std::function<int()> call;
        std::function<bool(int)> accepted = {};
        std::function<void(QObject* sender, const QString& place, int result)> report = {};
    };
    struct CFrame
    {
        Activity activity = Activity::Background;
        // Chooses the activity on the calls' thread instead (it may ask Kovlink).
        std::function<Activity()> chooseActivity = {};
        bool checkControllerHandle = true;
        // Runs on success before the end signal (further result signals).
        std::function<void()> succeeded = {};
    };

    // The slot frame: checks, then each call in order until one fails; the
    // result is emitted once, also when a step throws. The calls run on the
    // operation pool, after the node's earlier writes when the worker is ordered.
    void run(const char* slot, std::initializer_list<CCheck> checks, const QList<CCall>& calls,
             const CFrame& frame);
    void perform(const QString& place, const QString& exceptionPlace, const QList<CCall>& calls,
                 const CFrame& frame);
    void run(const char* slot, std::initializer_list<CCheck> checks, const QList<CCall>& calls);
    static void showActivity(TLV_Common::CActivityGuard& guard, Activity activity);
    // A Kovlink call that saves to a file: a file that could not be written
    // is reported by its name and the cause Kovlink leaves in errno.
    static CCall fileSave(const QString& name, const QString& fileName, std::function<int()> save);
    void end(bool success, HNodeObject specialJob = TLV_INVALID_HANDLE_VALUE);
    void releaseTurn();
    // Runs `report` with the controller as sender, or without one once the
    // controller is going.
    void withSender(const std::function<void(QObject*)>& report) const;
    void reportMessage(const QString& place, const QString& identifier, const QString& name1 = QString(),
                       const QString& value1 = QString(), const QString& name2 = QString(),
                       const QString& value2 = QString()) const;
    // The comparison of the created name with the requested one.
    void announceCreatedName(const QString& nodeName, const QByteArray& createdName);
    void createNode(const char* slot, const QString& nodeName, const QString& callName,
                    const std::function<int(const QByteArray& name, char* buffer, int length)>& create);
    void distortionFile(const char* slot, const QString& fileName, const QString& callName,
                        int (*call)(HController, int, const char*));
    // Gathers the nodes into a collection for `send`, which gets the
    // controller, the viewed node and the collection.
    void transformJobNodes(const char* slot, HNodeObject viewedNodeHandle, const QList<HNodeObject>& nodesToModify,
                           bool unchanged, const QString& callName,
                           const std::function<int(HController, HNodeObject, HNodeObjectCollection)>& send);
    void sendMatrix(const char* slot, HNodeObject viewedNodeHandle, const QList<HNodeObject>& nodesToModify,
                    bool unchanged, const QTransform& transform);

    std::shared_ptr<CControllerLifeline> m_lifeline;
    uint m_operationId = 0;
    HController m_controllerHandle = TLV_INVALID_HANDLE_VALUE;
    bool m_endsWithSpecialJob = false;
    bool m_ended = false;
    // Held while the calls run: serialises some operations process-wide.
    QMutex* m_exclusive = nullptr;
    std::shared_ptr<COperationOrder> m_order;
    HNodeObject m_orderNode = TLV_INVALID_HANDLE_VALUE;
    unsigned long long m_ticket = 0;
};

} // namespace TLV_CAL
