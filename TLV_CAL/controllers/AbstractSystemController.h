#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_Common/helpers/ThreadSafeBool.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"
#include "TLV_Common/messages/NameReader.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QPair>
#include <QReadWriteLock>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <atomic>
#include <functional>
#include <memory>

class QMimeData;
class QSettings;
class QThread;
class QTimer;

namespace TLV_Common {
class CFileTypeManager;
}

namespace TLV_CAL {

class CAbstractJobNode;
class CAbstractNode;
class CControllerConnectionWorker;
class CControllerLifeline;
class CFeatureData;
class CFeatureList;
class CJobNode;
class CStringVariableNode;
class CVariableNode;
class CKovlinkFunctionWorker;
class CNodeFactory;
class CNodeFactoryWorker;
class COperationOrder;
class CPLCState;
class CTssDataManager;

// The program's object for one controller: its connection life cycle
// (Disconnected, Connecting, Connected, Disconnecting), its Kovlink handle and
// the objects that live from a connect to the next disconnect. The families
// (Qor, Pvx) attach and detach; the object lives on the GUI thread.
class TLV_CAL_EXPORT CAbstractSystemController : public QObject, public TLV_Common::INameReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_Common::INameReader)
    friend class CControllerConnectionWorker;
    friend class CAbstractNode;
    friend class CNodeFactoryWorker;
    friend class CKovlinkFunctionWorker;

public:
    ~CAbstractSystemController() override;

    // Starts a connect from Disconnected: inline when blocking, otherwise on a
    // "ConnectControllerThread" while the caller's event loop keeps running.
    void connectDevice(bool blocking);
    // Disconnects a Connected controller on the calling thread.
    void disconnectDevice(bool unused = true);
    // Asks a running threaded connect to stop and waits (at most 30 s) for it.
    void abortConnectionThread();
    // The forced reset after a lost connection: handle all ones, Disconnecting,
    // internal disconnect, Disconnected.
    void resetDevice();

    SystemControllerConnectionState getConnectionState() const;
    static QString connectionStateAsString(SystemControllerConnectionState state);
    QString getConnectionStateAsString() const;

    HController getControllerHandle() const { return m_controllerHandle.load(); }
    // A process-unique number drawn once from Kovlink and kept for the object's life.
    HController getWholeLifeHandle();
    static HController getNextUniqueHandle();

    QString getName() const override;
    QString getFriendlyHardwareId() const { return m_friendlyHardwareId; }
    unsigned int getUniqueHardwareId() const { return m_uniqueHardwareId; }
    // "stat.firmware.BuildName", read once per connection.
    QString getFirmwareBuildName();

    TLV_Common::CFileTypeManager* getFileTypeManager() const { return m_fileTypeManager; }
    CTssDataManager* getTssDataManager() const { return m_tssDataManager; }
    CPLCState* getPLCState() const { return m_plcState; }
    bool isJobActive() const;
    bool isJobAbortAllowed() const { return isJobActive(); }
    bool isJobReady() const;
    bool isJobStartAllowed() const { return isJobReady(); }
    void cancelAllTssStreams();

    // Signal streams. The channel list lives in Kovlink and every query
    // fetches it anew; all answer empty (false) unless Connected.
    static constexpr int NoTssConnection = 2147483647;
    QStringList getTssChannels();
    // (channel name, channel type) pairs in the controller's order.
    QList<QPair<QString, QString>> getTssChannelInfo();
    QStringList getTssAxes(const QString& channelName);
    bool hasTssChannel(const QString& channelName);
    bool tssChannelHasAxis(const QString& channelName, const QString& axisName);
    // A readable report of the channels; empty unless Connected.
    QString getTssInfo();
    // The controller's connection id, or NoTssConnection when refused.
    int requestTssDataConnection(const QString& channelName, const QString& channelSpecifier);
    // Also while Disconnecting, so that a disconnect can close the open streams.
    bool cancelTssDataConnection(int connectionId);

    bool createNodeTreeIsFinished() const;
    bool destroyNodeTreeIsFinished() const;
    bool isConnected() const { return getConnectionState() == Connected; }
    // False while Kovlink says the connected controller leaves requests unanswered.
    bool isAnswering() const { return m_answering.load(); }
    void setAnswering(bool answering);

    // Node lookups. Objects are mirrored on demand through the node factory;
    // every lookup refuses while Disconnected. Callable from any thread.
    CAbstractNode* getNode(const QString& nodeName);
    CAbstractNode* getNode(HNodeObject nodeHandle);
    CAbstractNode* findExistingNode(const QString& nodeName);
    CAbstractNode* findExistingNode(HNodeObject nodeHandle);
    CAbstractNode* findParentNode(const QString& nodeName);
    CAbstractNode* findParentNode(HNodeObject nodeHandle);
    bool nodeExists(const QString& nodeName);
    bool nodeExists(HNodeObject nodeHandle);
    bool parentNodeExists(const QString& nodeName);
    bool parentNodeExists(HNodeObject nodeHandle);
    // Answered by Kovlink alone.
    HNodeObject getNodeHandle(const QString& nodeName);
    HNodeObject getParentNodeHandle(HNodeObject nodeHandle);
    int getNodeIndex(HNodeObject nodeHandle);
    QString getNodeFullName(HNodeObject nodeHandle);
    QString getNodeName(HNodeObject nodeHandle);
    void dumpNodeMap();
    void traceMapState();

    // Asynchronous operations: each returns its identifier (2, 3, ... over
    // the object's life) or 0 when it was not started (not Connected), and
    // ends with operationFinished on the controller's thread.
    uint setNodeValueAsString(HNodeObject node, const QString& value);
    uint setNodeValueAsBool(HNodeObject node, bool value);
    uint setNodeValueAsInt(HNodeObject node, int value);
    uint setNodeValueAsInt64(HNodeObject node, qint64 value);
    uint setNodeValueAsFloat(HNodeObject node, float value);
    uint setNodeValueAsFloat64(HNodeObject node, double value);
    uint setNodeValueAsBinary(HNodeObject node, QByteArray& value);
    uint setNodeValueAsBinaryAndStoreLocal(HNodeObject node, QByteArray& value);
    uint setNodeFlags(HNodeObject node, unsigned int flags);
    uint setNodeMinMaxValue(HNodeObject node, float minimum, float maximum);
    uint setNodeUnit(HNodeObject node, const QString& unit);
    // Node structure. A created node may get another last name than asked
    // for (reqestedNodeNameChanged); a loaded subtree names its new root
    // (newSubtreeLoaded); both come before operationFinished.
    uint createNode(const QString& name, QString type, int index);
    uint createNode(const QString& name, VAR_TYPE type, int index);
    uint createPenVariable(const QString& driverName, const QString& variableName);
    uint deleteNode(const QString& name);
    uint deleteNode(HNodeObject node);
    uint deleteNode(CAbstractNode* node);
    // Refuses (and reports) an empty name, blanks around it and ".,;:" in it.
    uint renameNode(HNodeObject node, const QString& newName);
    uint moveSubtree(HNodeObject node, HNodeObject target, int index);
    uint moveSubtree(CAbstractNode* node, CAbstractNode* target, int index);
    uint loadSubtreeFromString(CAbstractNode* target, const QString& text, int index);
    uint loadSubtreeFromFile(CAbstractNode* target, const QString& path, int index);
    // Synchronous: the subtree's text dump, null when there is none.
    QString saveSubtreeToString(CAbstractNode* node);
    void saveSubtreeToFile(CAbstractNode* node, const QString& path);
    bool isOperationRunning(uint operationId) const;
    // Blocks a thread other than the GUI thread until the operation ended;
    // false on time-out (milliseconds) and at once on the GUI thread.
    bool waitForOperationFinished(uint operationId, int timeout);

    // The well-known nodes, null until the tree and references are built.
    CAbstractNode* getRootNode() { return m_rootNode.load(); }
    CAbstractNode* getSubNode_Usr() const { return m_usrNode.load(); }
    CAbstractNode* getSubNode_Dev() const { return m_devNode.load(); }
    CAbstractNode* getSubNode_Stat() const { return m_statNode.load(); }
    CAbstractNode* getSubNode_Sys() const { return m_sysNode.load(); }
    CAbstractNode* getSubNode_Drv() const { return m_drvNode.load(); }
    CAbstractNode* getSubNode_Dbg() const { return m_dbgNode.load(); }
    CAbstractNode* getSubNode_UsrJob() const { return m_usrJobNode.load(); }
    CAbstractNode* getSubNode_UsrPens() const { return m_usrPensNode.load(); }
    CAbstractNode* getSubNode_UsrData() const { return m_usrDataNode.load(); }
    CAbstractNode* getSubNode_UsrDataFonts() const { return m_usrDataFontsNode.load(); }
    CAbstractNode* getSubNode_UsrDataBitmap() const { return m_usrDataBitmapNode.load(); }
    CAbstractNode* getSubNode_UsrDataHpgl() const { return m_usrDataHpglNode.load(); }
    CAbstractNode* getSubNode_SysJobnodes() const { return m_sysJobnodesNode.load(); }
    CAbstractNode* getSubNode_SysJob() const { return m_sysJobNode.load(); }
    CAbstractNode* getSubNode_SysJobClassifications() const { return m_sysJobClassificationsNode.load(); }

    // Devices: drivers are the children of "drv", devices their "VAR:SET"
    // children. Only the lookups of one device test the connection state.
    QMap<QString, QStringList> getDeviceCategories();
    CDeviceNode* getDeviceNode(const QString& deviceName);
    // Finds only devices already mirrored.
    CDeviceNode* getDeviceNode(HDevice deviceHandle);
    QList<CDeviceNode*> getDeviceNodes();
    QList<CDeviceNode*> getDeviceNodes(const QString& classification);
    QList<CDeviceNode*> getDeviceNodes(CDeviceNode::EClassification classification);
    QList<CDeviceNode*> getDeviceNodesByDriver(const QString& driverName);
    QString getDriverForDevice(const QString& deviceName);
    QStringList getAllDeviceNames();

    // Device operations; 0 for a null device node, drawing no identifier.
    uint activateDevice(CDeviceNode* device);
    uint deactivateDevice(CDeviceNode* device);
    uint resetDevice(CDeviceNode* device);
    uint setDeviceManaged(CDeviceNode* device);
    uint setDeviceUnmanaged(CDeviceNode* device);
    uint createDeviceNode(const QString& driverName, const QString& deviceName);
    uint deleteDeviceNode(CDeviceNode* device);

    // The controller's features (filled while connected).
    CFeatureList* getFeatureList() const { return m_featureList; }
    bool hasFeature(const QString& name) const;
    CFeatureData* getFeature(const QString& name) const;
    // The feature exists with at least that version.
    bool hasFeatureVersion(const QString& name, int version) const;

    // The node "stat.job.SelectedNode" names, while Connected.
    CAbstractNode* getSelectedNode() const;

    // Job-node classifications: the controller's while Connected, else the
    // built-in defaults.
    static int getDefaultJobnodeClassificationOrder(const QString& classification);
    static QStringList getDefaultJobnodeClassifications();
    static QString getDefaultJobnodeSubType(CAbstractSystemController* controller, const QString& classification);
    QStringList getJobnodeClassifications() const;
    int getJobnodeClassificationOrder(const QString& classification) const;
    int getJobnodeOrder(const QString& jobNodeType) const;
    QMap<QString, QStringList> getJobnodesByClassificationMap() const;
    QStringList getJobnodeSubTypes();
    QStringList getJobsList() const;
    QList<CAbstractNode*> getJobNodes();
    QList<CAbstractNode*> getModifiedJobNodes();
    QStringList getModifiedJobNodeNames();

    // Writes the local time to "stat.clienttime" twice a second while
    // Connected, when the controller has "ClientTime".
    void setUseClientTime(bool on);
    bool useClientTime() const { return m_useClientTime; }
    // Emits cpuLoadChanged and memoryUsageChanged with the present values of a
    // connected controller, for a listener that came after they were told.
    void announceMonitors();

    // The group named by the identifier: "connected".
    void saveConnectionState(QSettings* settings);
    void restoreConnectionState(QSettings* settings, bool blocking);

    // Folders the controller searches for fonts and pens, several joined by
    // ";". The pen path reaches the controller only while Connected.
    void setFontPath(const QString& path);
    void setFontPath(const QStringList& paths);
    void setPenPath(const QString& path);
    void setPenPath(const QStringList& paths);
    // The folder of the pictures the controller may open on this machine.
    void setBitmapPath(const QString& path);
    // Kovlink's request log; an empty name switches it off. The size is not
    // read by the library.
    static void setRequestLogFile(const QString& fileName, bool deleteExisting, unsigned int maxSizeInMB);
    static void disableRequestLog();

    virtual SystemControllerType getControllerType() const { return SystemControllerTypeUnknown; }
    virtual QorType getQorType() { return 0; }
    virtual QString getQorTypeString();
    virtual int byteOrder() { return 4321; }

    // Whether the connect thread has been asked to stop.
    bool isConnectionAborted() const { return m_abortConnection.getValue(); }
    // The connect thread while a threaded connect runs, else null.
    QThread* connectThread() const { return m_connectThread; }

    // Jobs. A new selection comes through the selected-node handling; a
    // special job ends with specialJobCreated alone; every job-line packet
    // carries the caller's cycle id.
    uint selectJob(const QString& name);
    uint selectJob(HNodeObject node);
    uint selectJob(CAbstractNode* node);
    uint deselectJob(const QString& name);
    uint deselectJob(HNodeObject node);
    uint deselectJob(CAbstractNode* node);
    uint deselectJob();
    uint startJob();
    uint abortJob();
    uint beginSpecialJob(const QString& name, bool verify);
    uint endSpecialJob();
    uint startGetJobLines(HNodeObject node, int doSubNodes, uint cycleId);
    uint abortGetJobLines();
    // Job-node transformations in the coordinates of the viewed node.
    uint jobNodesOffset(HNodeObject viewed, QList<HNodeObject> nodes, QPointF offset);
    uint jobNodesRotate(HNodeObject viewed, QList<HNodeObject> nodes, float angle, QPointF centre);
    uint jobNodesScale(HNodeObject viewed, QList<HNodeObject> nodes, QPointF scale, QPointF origin);
    uint jobNodesSlant(HNodeObject viewed, QList<HNodeObject> nodes, QPointF factors, QPointF origin);
    uint jobNodesTransform(HNodeObject viewed, QList<HNodeObject> nodes, QTransform transform);
    // With clearFirst, subtreeDeleting for every job before the request leaves.
    uint loadJob(const QString& file, bool clearFirst, bool select);
    // The XML form for "jobx" files, and for "xml" files with "XMLJobFileFormat".
    uint saveJob(const QString& file, const QString& job, int includeDependencies, int resetModified);

    // Files, read and written by Kovlink on the worker's thread. The
    // correction is the first head's; ".dstx" files are loaded as XML data.
    uint loadPen(const QString& file, const QString& pen);
    uint savePen(const QString& file, const QString& pen);
    uint loadFont(const QString& file);
    uint loadDistortion(const QString& file);
    uint saveDistortion(const QString& file);
    uint saveDistortionXML(const QString& file);
    uint loadDataXML(const QString& xml);
    uint loadDataXMLFromFile(const QString& file);
    // Makes the controller keep its configuration over a restart.
    uint saveConfiguration();

    // The pens below "usr.pens" ("default" and "bitmap" left out on request)
    // and a pen's sections; fonts and variable sub-types only while Connected.
    QStringList getAllPenNames(bool withoutSpecialPens);
    QStringList getAllPenSections(const QString& penName);
    QStringList getAllAvailableFonts();
    QStringList getVariableSubTypes() const;

    // Drag and drop: "Handle=0x<8 hex digits>", "Name=", "FriendlyHardwareId="
    // lines under getMimeType(). The readers accept data of any origin and
    // answer all ones or a null text when the entry is missing or unreadable.
    static QString getMimeType();
    QMimeData* getMimeData() const;
    static HController getControllerHandleFromMimeData(const QMimeData* mimeData);
    static QString getControllerNameFromMimeData(const QMimeData* mimeData);
    static QString getControllerFriendlyHardwareIdFromMimeData(const QMimeData* mimeData);

signals:
    void controllerDestroying(TLV_CAL::CAbstractSystemController* sender);
    void connectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                TLV_CAL::SystemControllerConnectionState newState,
                                TLV_CAL::SystemControllerConnectionState oldState);
    void controllerNameChanged(TLV_CAL::CAbstractSystemController* sender);
    void plcStateChanged(TLV_CAL::CAbstractSystemController* sender);
    void answeringChanged(TLV_CAL::CAbstractSystemController* sender, bool answering);
    void objectsCreated();
    void nodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void operationFinished(uint operationId, bool success);
    void reqestedNodeNameChanged(TLV_CAL::CAbstractSystemController* sender, uint operationId, QString path,
                                 QString newName);
    void newSubtreeLoaded(TLV_CAL::CAbstractSystemController* sender, uint operationId, QString path,
                          QString newSubtreeName);
    void specialJobCreated(uint operationId, bool success, HNodeObject nodeHandle);
    // Before a node is deleted, on the thread that asked for it.
    void subtreeDeleting(HController controllerHandle, HNodeObject nodeHandle);
    // The same, for a mirrored node, on the same thread.
    void subtreeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void execStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractJobNode* jobNode);
    void jobModifiedStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CJobNode* jobNode);
    void deviceManagedStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode);
    void selectedNodeChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* current,
                             TLV_CAL::CAbstractNode* previous);
    void cpuLoadChanged(int load);
    void memoryUsageChanged(float usage);
    // The mirror following the controller's notifications.
    void nodeCreating(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void nodeDeleted(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle);
    void nodeMoving(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node,
                    TLV_CAL::CAbstractNode* oldParentNode, TLV_CAL::CAbstractNode* newParentNode, int formerIndex,
                    int newIndex);
    void nodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle, HNodeObject oldParentHandle,
                   HNodeObject newParentHandle, int formerIndex, int newIndex);
    void nodeRenamed(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void nodeModified(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CVariableNode* variableNode);
    void nodeValueChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CVariableNode* variableNode);
    void newJobLinesPacket(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node, uint operationId,
                           int includesSubnodes, int currentpackage, int lastPackage, QByteArray lineData);
    void tssChannelsChanged(TLV_CAL::CAbstractSystemController* sender);
    void deviceCreated(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode);
    void deviceDeleted(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode);
    void deviceActivationStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode,
                                      TLV_DEVICE_ACTIVATION_STATE oldState, TLV_DEVICE_ACTIVATION_STATE newState);
    void deviceErrorStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode,
                                 TLV_DEVICE_ERROR_STATE oldState, TLV_DEVICE_ERROR_STATE newState);
    void deviceParamStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode,
                                 TLV_DEVICE_PARAM_STATE oldState, TLV_DEVICE_PARAM_STATE newState);
    void devicePowerStateChanged(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CDeviceNode* deviceNode,
                                 TLV_DEVICE_POWER_STATE oldState, TLV_DEVICE_POWER_STATE newState);
    // One block of signal-stream samples of this controller, emitted on the
    // thread of the callback bridge (the GUI thread).
    void tssNewDataReceived(TLV_CAL::CAbstractSystemController* sender, const TLV_CAL::CTssPacketInfo& tssPacketInfo,
                            const QByteArray& tssData);

public slots:
    void onCreateObjects();
    void onInitializationFinished();
    // Deletes the mirror objects of a subtree, children first.
    void deleteNodeRecursive(TLV_CAL::CAbstractNode* node);
    void onFunctionWorkerFinished(uint operationId, bool success);
    void onReqestedNodeNameChanged(uint operationId, QString path, QString newName);
    void onNewSubtreeLoaded(uint operationId, QString path, QString subtreeName);
    // Passes a special job's end on; its identifier then stops running.
    void onSpecialJobCreated(uint operationId, bool success, HNodeObject nodeHandle);
    // Node objects hand their own events on through these.
    void processDeviceManagedStateChanged(TLV_CAL::CDeviceNode* deviceNode);
    void processJobModifiedStateChanged(TLV_CAL::CJobNode* jobNode);
    void processExecStateChanged(TLV_CAL::CAbstractJobNode* jobNode);
    void onCpuLoadChanged(QObject* sender);
    void onMemoryUsageChanged(QObject* sender);
    // Kovlink's notifications, each acting only on this controller's own.
    void processStartOfNodeCreated(HController controllerHandle, void* userpointer);
    void processNodeCreated(HController controllerHandle, QString nodeName);
    void processEndOfNodeCreated(HController controllerHandle, void* userpointer);
    void processStartOfNodeDeleted(HController controllerHandle, void* userpointer);
    void processNodeDeleted(HController controllerHandle, HNodeObject nodeHandle);
    void processEndOfNodeDeleted(HController controllerHandle, void* userpointer);
    void processNodeWillBeDeleted(HController controllerHandle, HNodeObject nodeHandle);
    void processNodeMoved(HController controllerHandle, HNodeObject nodeHandle, HNodeObject formerParent,
                          HNodeObject newParent, int formerIndex, int newIndex);
    void processNodeNameChanged(HController controllerHandle, HNodeObject nodeHandle);
    void processNodeModified(HController controllerHandle, HNodeObject nodeHandle, void* userPointer, int reserved);
    void processNodeValueChanged(HController controllerHandle, HNodeObject nodeHandle);
    void processNewJobLinesPacket(HController controllerHandle, HNodeObject nodeHandle, uint operationId,
                                  int includesSubnodes, int currentpackage, int lastPackage, QByteArray lineData);
    void processSubtreeDeleting(HController controllerHandle, HNodeObject nodeHandle);
    void processPlcStateChanged(HController controllerHandle, uint value, uint reserved);
    void processTssChannelsChanged(HController controllerHandle);
    void processDeviceCreated(HController controllerHandle, HDevice deviceHandle, void* userpointer);
    void processDeviceDeleted(HController controllerHandle, HDevice deviceHandle, void* userpointer);
    void processDeviceStateChanged(HController controllerHandle, HDevice deviceHandle,
                                   TLV_DEVICE_ACTIVATION_STATE oldState, TLV_DEVICE_ACTIVATION_STATE newState,
                                   void* userpointer);
    void processDeviceErrorStateChanged(HController controllerHandle, HDevice deviceHandle,
                                        TLV_DEVICE_ERROR_STATE oldState, TLV_DEVICE_ERROR_STATE newState,
                                        void* userpointer);
    void processDeviceParamStateChanged(HController controllerHandle, HDevice deviceHandle,
                                        TLV_DEVICE_PARAM_STATE oldState, TLV_DEVICE_PARAM_STATE newState,
                                        void* userpointer);
    void processDevicePowerStateChanged(HController controllerHandle, HDevice deviceHandle,
                                        TLV_DEVICE_POWER_STATE oldState, TLV_DEVICE_POWER_STATE newState,
                                        void* userpointer);
    void processSysBoardNameNodeChanged(QObject* sender);
    void processStatJobSelectedNodeChanged(QObject* sender);
    // Blocks and channel-list updates of the callback bridge; others'
    // handles are ignored.
    void processTssNewDataReceived(HController controllerHandle, const TLV_CAL::CTssPacketInfo& tssPacketInfo,
                                   const QByteArray& tssData);

protected:
    CAbstractSystemController();

    QString getSettingsGroupName() const { return m_friendlyHardwareId; }
    void setFriendlyHardwareId(const QString& identifier) { m_friendlyHardwareId = identifier; }
    void setConnectionState(SystemControllerConnectionState state);
    void setControllerHandle(HController handle) { m_controllerHandle.store(handle); }

    virtual HController attachToPhysicalDevice() = 0;
    // Ends an attach that waits for its controller (another thread's); nothing by default.
    virtual void abortAttach() {}
    // Stops and joins a connect still running. A concrete controller's
    // destructor calls it first: the connect thread runs its attach, which
    // uses that class's members, so it must end before they go.
    void stopConnectThread();
    // From here on running workers report without this object as sender. A
    // concrete controller's destructor calls it first, before its members go.
    void retireWorkerLifeline();
    virtual HController detachFromPhysicalDevice() = 0;

    // The steps of the connect and disconnect sequences; the mirror, lists,
    // resources, callbacks and monitors fill them in.
    virtual void createNodeTree();
    virtual void destroyNodeTree();
    virtual void initializeNodeReferences();
    virtual void deinitializeNodeReferences();
    virtual void initializeListsAndMaps();
    virtual void deinitializeListsAndMaps();
    virtual void initializeFeatureList();
    virtual void deinitializeFeatureList();
    virtual void initializeResources();
    virtual void deinitializeResources();
    virtual void registerCallbacks();
    virtual void unregisterCallbacks();
    virtual void createConnections();
    virtual void destroyConnections();
    virtual void initializeSelectedNode();
    virtual void initializeCpuLoad();
    virtual void deinitializeCpuLoad();
    virtual void initializeFwMemoryUsage();
    virtual void deInitializeFwMemoryUsage();
    void enableClientTime();
    void initializePLCState();
    void deinitializePLCState();

    void createFileTypeManager();
    void destroyFileTypeManager();
    void createNodeFactory();
    void destroyNodeFactory();
    void internalDisconnectDevice();

    // Mirrors the node, then its descendants on a subtree worker.
    CAbstractNode* getSubtree(const QString& nodeName);
    CAbstractNode* getSubtree(HNodeObject nodeHandle);
    CNodeFactory* getNodeFactory() const { return m_nodeFactory.load(); }

private:
    void updateSelectedNode();
    void writeClientTime();
    // Connects (or disconnects) a monitored variable's changes to the slot;
    // a connect also reports the current value at once.
    void watchMonitor(const QString& name, void (CAbstractSystemController::*slot)(QObject*), bool watch,
                      const char* place);
    bool connectedWithHandle() const
    {
        return getConnectionState() == Connected && getControllerHandle() != TLV_INVALID_HANDLE_VALUE;
    }

    bool lookupsRefused() const { return getConnectionState() == Disconnected; }
    // Enters a complete node object unless one holds its handle already;
    // returns the object the map holds.
    CAbstractNode* enterNodeObject(CAbstractNode* node);
    // Removes the entry of the handle when it is this object's.
    void removeNodeObject(HNodeObject handle, CAbstractNode* node);
    CAbstractNode* createNodeObject(HNodeObject handle);
    void clearNodeReferences();
    // What an operation does besides the frame: its own actions after the
    // registration (before the worker exists), and the worker's set-up.
    struct COperationSetup
    {
        std::function<void()> before;
        std::function<void(CKovlinkFunctionWorker*)> prepare;
    };
    // The operation frame: registers an identifier and creates its worker,
    // or returns null (and 0) when no operation may start.
    CKovlinkFunctionWorker* beginOperation(const QString& description, uint* operationId,
                                           const std::function<void()>& before = {});
    // Starts the worker's slot by name, queued; the identifier or 0.
    uint startOperation(const QString& description, const char* slot, const COperationSetup& setup,
                        QGenericArgument a0 = QGenericArgument(), QGenericArgument a1 = QGenericArgument(),
                        QGenericArgument a2 = QGenericArgument(), QGenericArgument a3 = QGenericArgument());
    // Value and property writes: ordered per node (their first argument).
    uint invokeOperation(const QString& description, const char* slot, QGenericArgument a0,
                         QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument());
    bool mayStartOperation() const;

    void runInitializationSteps();
    void finishConnectThread();
    void deleteConnectWorker();

    // The node-structure families are handed over by the callback manager,
    // which already makes Kovlink's thread wait (abortably) on this thread.
    static Qt::ConnectionType blockingConnection() { return Qt::DirectConnection; }
    bool ownNotification(HController controllerHandle) const
    {
        return controllerHandle == getControllerHandle() && getConnectionState() == Connected;
    }
    // Every "VAR:SET" device below the drivers the filter lets pass, in walk order.
    QList<CDeviceNode*> walkDevices(const std::function<bool(CAbstractNode* driver)>& takeDriver);
    uint startDeviceOperation(const QString& description, const char* slot, CDeviceNode* device);
    // One look for a created device's node per tick, 40 at most.
    void lookForCreatedDevice(HDevice deviceHandle, int attemptsLeft);

    std::atomic<int> m_connectionState{Disconnected};
    QThread* m_connectThread = nullptr;
    CControllerConnectionWorker* m_connectWorker = nullptr;
    std::atomic<HController> m_controllerHandle{TLV_INVALID_HANDLE_VALUE};
    HController m_wholeLifeHandle = TLV_INVALID_HANDLE_VALUE;
    unsigned int m_uniqueHardwareId = 0;
    QString m_friendlyHardwareId;
    QMutex m_firmwareBuildNameLock;
    QString m_firmwareBuildName;
    TLV_Common::CThreadSafeBool m_abortConnection;
    std::atomic<bool> m_answering{true};
    TLV_Common::CFileTypeManager* m_fileTypeManager = nullptr;
    CTssDataManager* m_tssDataManager = nullptr;
    CPLCState* m_plcState = nullptr;
    CFeatureList* m_featureList = nullptr;
    std::atomic<CStringVariableNode*> m_sysBoardNameNode{nullptr};
    std::atomic<CStringVariableNode*> m_statJobSelectedNode{nullptr};
    std::atomic<CAbstractNode*> m_selectedNode{nullptr};
    QStringList m_jobnodeClassifications;
    QMap<QString, int> m_jobnodeOrderMap;
    QMap<QString, int> m_jobnodeClassificationOrderMap;
    QMap<QString, QStringList> m_jobnodesByClassificationMap;
    QTimer* m_clientTimeTimer = nullptr;
    bool m_useClientTime = false;
    QStringList m_createdNodeNames;
    QList<HNodeObject> m_deletedNodeHandles;

    // The mirror: handle to node object, guarded by one lock that is never
    // taken while held (each holder only reads or changes the map). Not
    // recursive: a recursive lock takes its own mutex for every read, and the
    // navigator and a subtree worker mirroring side by side then wait on each
    // other at every lookup.
    mutable QReadWriteLock m_nodeMapLock;
    QMap<HNodeObject, CAbstractNode*> m_nodeObjectMap;
    QList<HNodeObject> m_unmirrorableHandles;
    std::atomic<CNodeFactory*> m_nodeFactory{nullptr};
    std::atomic<CAbstractNode*> m_rootNode{nullptr};
    std::atomic<CAbstractNode*> m_usrNode{nullptr};
    std::atomic<CAbstractNode*> m_devNode{nullptr};
    std::atomic<CAbstractNode*> m_statNode{nullptr};
    std::atomic<CAbstractNode*> m_sysNode{nullptr};
    std::atomic<CAbstractNode*> m_drvNode{nullptr};
    std::atomic<CAbstractNode*> m_dbgNode{nullptr};
    std::atomic<CAbstractNode*> m_usrJobNode{nullptr};
    std::atomic<CAbstractNode*> m_usrPensNode{nullptr};
    std::atomic<CAbstractNode*> m_usrDataNode{nullptr};
    std::atomic<CAbstractNode*> m_usrDataFontsNode{nullptr};
    std::atomic<CAbstractNode*> m_usrDataBitmapNode{nullptr};
    std::atomic<CAbstractNode*> m_usrDataHpglNode{nullptr};
    std::atomic<CAbstractNode*> m_sysJobnodesNode{nullptr};
    std::atomic<CAbstractNode*> m_sysJobNode{nullptr};
    std::atomic<CAbstractNode*> m_sysJobClassificationsNode{nullptr};

    TLV_Common::CThreadSafeCounter m_operationCounter{1, false};
    mutable QReadWriteLock m_operationMapLock{QReadWriteLock::Recursive};
    QMap<uint, QString> m_runningOperations;
    std::shared_ptr<COperationOrder> m_operationOrder;
    // Shared with the workers, which report through it while this object lives.
    std::shared_ptr<CControllerLifeline> m_workerLifeline;
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CAbstractSystemController*)
