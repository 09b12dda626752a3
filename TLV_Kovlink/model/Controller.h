#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/AnswerWatch.h"
#include "TLV_Kovlink/model/AttributeTypes.h"
#include "TLV_Kovlink/model/FeatureRecord.h"
#include "TLV_Kovlink/model/NodeStateCallback.h"
#include "TLV_Kovlink/model/JobLines.h"
#include "TLV_Kovlink/model/JobNodeType.h"
#include "TLV_Kovlink/model/NodeHandleCollection.h"
#include "TLV_Kovlink/model/NodeCallbacks.h"
#include "TLV_Kovlink/model/OpPerms.h"
#include "TLV_Kovlink/model/PathHandler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace TLV_Kovlink {

class CControllerFilesystem;
class CControllerListenerManager;
class CDeviceList;
class CNodeObject;
class INodeDeviceHooks;
class CPendingResponseMap;
class CReceiveHandler;
class CTimedSignalStreamManager;
class CWatchdog;
class TAGOBJECT;

// Kovlink's object for one controller: its transport connection, the receive
// side with the dispatcher thread and the pending responses, its features and
// the sequences that start and end the work with it. Its object id is the
// controller handle.
class CController : public CTELVORObject {
public:
    CController(int32_t connectionId, std::string hostAddress);
    // Runs the disconnect sequence, then ends the dispatcher thread.
    ~CController() override;
    CController(const CController&) = delete;
    CController& operator=(const CController&) = delete;

    int32_t handle() const { return objectId(); }
    int32_t connectionId() const { return m_connectionId; }
    std::string hostAddress() const { return m_hostAddress; }

    // Opens the connection and installs the connection callbacks; 0, or -15
    // when the TCP connection cannot be made. Nothing is sent.
    int32_t openConnection();
    // The connect sequence: the connection, the boot wait, AppEnter, the
    // channel types, the debug-log switch, GetFilesystem, the job node types,
    // GetAttributeList, the watchdog, the version and FPGA checks and last
    // ND_OpPerms, whose result is the result (-15 when the connection cannot
    // be made or the boot wait ends without a booted controller).
    int32_t connect();
    // The disconnect sequence: the debug-log switch, the watchdog stopped,
    // ND_DecNotifyTree of the subscribed paths and AppLeave (only while the
    // connection works), the connection closed (also a lost one) and the
    // variable cache deleted. 0, or -15 when the transport could not close a
    // working connection. A second disconnect does nothing.
    int32_t disconnect();
    // How long a request waits for its answer while the disconnect sequence
    // runs: a controller that stopped answering must not hold the user for the
    // full wait limit. Other requests keep the limit of the pending-response map.
    static constexpr std::chrono::milliseconds DEFAULT_DISCONNECT_WAIT{2000};
    void setDisconnectWait(std::chrono::milliseconds wait) { m_disconnectWait.store(wait); }
    // The bound of the waits of requests sent now (no bound: the maximum).
    std::chrono::milliseconds requestWaitBound() const;
    // How long a request of the connect sequence waits for its answer: a
    // peer that accepts the connection and stays silent ends the connect.
    static constexpr std::chrono::milliseconds DEFAULT_CONNECT_STEP_WAIT{10000};
    void setConnectStepWait(std::chrono::milliseconds wait) { m_connectStepWait.store(wait); }
    // The request of the connect sequence that got no answer, empty when none.
    std::string silentConnectStep() const;
    // The TCP port that accepted the connection of that silent step, 0 when none.
    int32_t silentConnectPort() const;
    // Whether the controller answers; the error callbacks hear of each change
    // (8: it does not answer, 9: it answers again).
    CAnswerWatch& answerWatch() { return *m_answerWatch; }
    // "dbg.DebugLog" is a BOOLEAN node whose cached value is set.
    bool isDebugLogOn();
    bool hasWatchdog() const;
    // Subtrees subscribed with "ND_IncNotifyTree", in order; ended by disconnect.
    void addSubscribedTree(const std::string& path);
    void removeSubscribedTree(const std::string& path);
    std::vector<std::string> subscribedTrees() const;

    // Logs, serialises and sends a tree without waiting for anything.
    void sendTagObject(std::unique_ptr<TAGOBJECT> tree);
    // Answers a request of the controller with a single ACK or NAK.
    void sendAck(int32_t requestId);
    void sendNak(int32_t requestId);

    // The next request id; concurrent senders never share one.
    int32_t takeRequestId() { return m_nextRequestId.fetch_add(1); }

    bool isAlive() const { return m_alive.load(std::memory_order_acquire); }
    bool isConnected() const { return m_connected.load(std::memory_order_acquire); }
    bool isConnectionLost() const { return m_connectionLost.load(std::memory_order_acquire); }
    bool isDisconnecting() const { return m_disconnecting.load(std::memory_order_acquire); }
    bool isDisconnected() const { return m_disconnected.load(std::memory_order_acquire); }
    // The connection broke: no more requests are sent and every wait ends.
    void markConnectionLost();

    CReceiveHandler& receiveHandler() { return *m_receiveHandler; }
    CPendingResponseMap& pendingResponses();

    // The features the controller announced (filled on the dispatcher thread).
    void setFeatures(int32_t headerFirst, int32_t headerSecond, std::vector<CFeatureRecord> features);
    void addFeature(const CFeatureRecord& feature);
    std::vector<CFeatureRecord> features() const;
    std::optional<CFeatureRecord> findFeature(const std::string& name) const;

    // Filled by the connect sequence's requests; read under the controller's lock.
    void setOperationPermissions(COpPerms permissions);
    // Enters one operation, replacing an entry of that name.
    void setOperationPermission(const std::string& operation, const COpPerm& permission);
    bool isOperationAllowed(const std::string& operation, uint32_t nodeFlags) const;
    void setAttributeType(const CAttributeType& attributeType);
    // A copy of the type of that id, or the unknown type (id -1, no name, type 0).
    CAttributeType attributeType(int32_t id) const;
    CAttributeType attributeTypeByName(const std::string& name) const;
    CControllerFilesystem& jobsFilesystem() { return *m_jobsFilesystem; }
    // The global node-state callback of the controller's nodes.
    CNodeStateCallbackSlot& nodeStateCallbackGlobal() { return m_nodeStateCallbackGlobal; }

    // Job node types ("JobNodeTypeList"): a name listed again keeps its entry.
    void addJobNodeType(const std::string& name);
    // Marks a known type as belonging to a category; false for an unknown name.
    // Both find a type by its name with or without the "JOB:" prefix.
    bool setJobNodeTypeCategory(const std::string& name, int32_t category);
    std::optional<CJobNodeType> jobNodeType(const std::string& name) const;
    std::vector<std::string> jobNodeTypeNames() const;

    // Job-lines callbacks, called in registration order with each piece.
    void registerJobLinesCallback(JobLinesFunction function, void* userData);
    void unregisterJobLinesCallbacks();
    // Removes the first entry with that function and user data; false when none.
    bool unregisterJobLinesCallback(JobLinesFunction function, void* userData);
    void fireJobLines(const TLV_JOB_LINES& lines);

    CTimedSignalStreamManager& signalStreams() { return *m_signalStreams; }

    // Asks "GetBootStatus" every `interval` until the controller has booted: 0.
    // Ends early with -15 when the connection is lost, the controller
    // disconnects or stopBootPoll is called (an abort, the library's
    // shutdown), and with -7 once `limit` has passed.
    int32_t waitUntilBooted(std::chrono::milliseconds interval = std::chrono::milliseconds(100),
                            std::chrono::milliseconds limit = std::chrono::minutes(10));
    // Ends a running boot-status poll and every later one.
    void stopBootPoll();

    // The controller's notification cycle ("NotificationCycle").
    void setNotificationCycle(int32_t cycle) { m_notificationCycle.store(cycle); }
    int32_t notificationCycle() const { return m_notificationCycle.load(); }

    // Controller-wide callback lists.
    CControllerListenerManager& listenerManager() { return *m_listenerManager; }

    // ---- Node cache --------------------------------------------------------
    // The six top-level subtrees, in the order the cache reads them.
    static const std::vector<std::string>& topLevelNodeNames();
    // Exact look-ups under the node-map lock; none when absent.
    CNodeObject* findNodeObjectByName(const std::string& fullName) const;
    CNodeObject* getNodeObject(int32_t handle) const;
    // By the controller's 64-bit node id, through an index (the node with the
    // lowest handle when several share the id).
    CNodeObject* findNodeObjectById(int64_t nodeId) const;
    // The same look-ups for callers on other threads than the dispatcher: the
    // node is held for as long as the caller keeps the pointer, so a deletion
    // meanwhile only marks it removed and the last holder destroys it.
    std::shared_ptr<CNodeObject> holdNodeObject(int32_t handle) const;
    std::shared_ptr<CNodeObject> holdNodeObjectByName(const std::string& fullName) const;
    std::shared_ptr<CNodeObject> holdOrCreateNodeObject(const std::string& fullName);
    // getNode, held.
    std::shared_ptr<CNodeObject> holdNode(const char* path);
    // The node of that name, created (owned by the controller) and entered
    // into the maps when absent. The absent check is repeated under the
    // creation lock, so two threads never create two nodes for one name;
    // `lock` is kept for the callers' sake (the creation lock is recursive).
    CNodeObject* getOrCreateNodeObject(const std::string& fullName, bool lock = true);
    // Enters a node by handle and by name; an existing entry is kept.
    void addNodeObject(CNodeObject* node);
    // Takes a node (with its subtree) out of the maps and marks it removed.
    void removeNodeObject(CNodeObject* node, bool lock);
    // removeNodeObject after lowering the indices of the siblings behind it.
    void detachNodeObject(CNodeObject* node, bool shiftSiblings);
    // Device bookkeeping, node-deleted callbacks (global first), removal from
    // the maps and the parent, and the controller's references let go (with
    // the cache on, of its subtree): a node still held by a running call is
    // destroyed when that call ends.
    void deleteNodeObject(CNodeObject* node);
    // A node's id changed: keeps the id index current.
    void nodeIdChanged(CNodeObject* node, int64_t oldId, int64_t newId);
    // "ND_GetSubtrees" of depth 9999 into the cache; 0, -7 or -15.
    int32_t fetchSubtree(const std::string& fullName);
    // Applies node descriptions starting at `first` (see the .cpp); 0 or -15.
    int32_t updateNodesFromTree(const TAGOBJECT* first, bool subscribe, bool newNodes,
                                NodePlainFunction valueFunction, std::vector<CNodeObject*>* nodes);
    // Reads the six top-level subtrees and subscribes them; -11 when enabled.
    int32_t enableVariableCache();
    bool isVariableCacheEnabled() const { return m_cacheEnabled.load(std::memory_order_acquire); }
    bool isVariableCacheLoaded() const { return m_cacheLoaded.load(std::memory_order_acquire); }
    CNodeObject* cacheRoot() const { return m_cacheRoot.load(std::memory_order_acquire); }
    // "ND_Get" of one node; 0, -7 or -15.
    int32_t readNode(CNodeObject* node);
    // The node for a path as the applications look it up: with the cache
    // enabled only from the cache (none when absent), else found or created
    // without a request. No path gives the root.
    CNodeObject* getNode(const char* path);
    // The value text of a cached node, empty when there is none; creates nothing.
    std::string nodeValueText(const std::string& fullName) const;
    // Node creation on the controller ("ND_New"); -15 for an unknown type
    // without a request. `createdName` receives the name the controller gave.
    int32_t createVariableNode(const char* path, int32_t varType, int32_t size, int32_t noWait,
                               std::string* createdName);
    int32_t createNode(const char* path, const char* typeText, int32_t size, int32_t noWait,
                       std::string* createdName);
    // The child names joined with ";": 0 when shorter than `length` (copied
    // with its terminator), -3 otherwise; `length` receives the text length.
    // -15 when the controller does not answer.
    int32_t getSubnodesNames(const char* path, char* buffer, uint32_t& length);
    // The device list's view of the node cache (none until it installs one).
    void setDeviceHooks(std::shared_ptr<INodeDeviceHooks> hooks);
    size_t nodeObjectCount() const;
    // Node-object collections of the C interface, kept by handle until
    // destroyed or until the controller goes; another controller's handle is
    // unknown here.
    int32_t createNodeCollection();
    std::shared_ptr<CNodeHandleCollection> nodeCollection(int32_t handle) const;
    bool destroyNodeCollection(int32_t handle);

    // ---- Jobs, pens and data files (ControllerJobs.cpp) -------------------
    // The pen ("pen") and font ("font") search folders.
    CPathHandler& pathHandler() { return m_pathHandler; }
    // The jobs below "usr.job" without "usr.job." and "usr.job.Default",
    // joined with ";": from the controller without the variable cache (from
    // the cached "usr.job" when it does not answer), from the cache with it.
    std::string jobNamesText();
    // jobNamesText into the buffer: 0 when shorter than `length` (copied with
    // its terminator), -3 otherwise; `length` receives the text length.
    int32_t getJobNames(char* buffer, uint32_t& length);
    // The full names of the children of "usr.job", unfiltered.
    std::vector<std::string> getJobList();
    // Whether a job or subtree file may be read: a regular file that is not
    // empty and within MaxJobFileBytes. Otherwise reported with its reason
    // ("CL_JOB_FILE_NOT_READ", "CL_JOB_FILE_TOO_LARGE" with the size and the
    // bound) and false.
    bool mayReadJobFile(const char* file, const char* caller) const;
    // Whether a file other than a job holds no more than `limit` bytes; one
    // beyond is reported ("CL_FILE_TOO_LARGE" with the file, its size and the
    // bound) and false. A missing file passes: its caller tells that case.
    bool fileWithinBound(const char* file, int64_t limit, const char* caller) const;
    // Builds the job file below "usr.job" and checks its dependencies; -17
    // (nothing sent, reported by mayReadJobFile) for a missing, empty or
    // oversized file. `jobName` receives the name the controller gave the job.
    int32_t loadJob(const char* file, bool clearFirst, int32_t dependencyFlag, std::string* jobName);
    // The controller's "UploadPen" request: finds the pen file and builds it
    // below "usr.pens"; 0, -15 or -17 (with "CL_PEN_FILE_NOT_FOUND").
    int32_t loadPen(const TAGOBJECT* request);
    // "ND_QorBuild" of a pen text; true when it succeeded with an answer of at
    // most 2048 characters, which goes into `answer`.
    bool buildPen(const std::string& penName, const std::string& filePath, const std::string& text,
                  std::string& answer);
    // The last names of the cached children of "usr.data.fonts", in order;
    // empty when that node is not cached.
    std::vector<std::string> controllerFontNames() const;
    // "ND_QorBuild" of a text file below the node; -15 for a missing argument,
    // -17 (nothing sent) for a missing or empty file.
    int32_t loadSubtreeFromTextFile(const char* nodePath, const char* filePath);

    // ---- Devices (ControllerDevices.cpp) -----------------------------------
    // The device list, made on first use; making it also lets the node cache
    // report device nodes to it. Not initialised by this call.
    CDeviceList& deviceList();

    // Connection callbacks, with the controller as user data.
    static void onConnectionData(int32_t connectionId, void* userData, uint16_t* words, uint32_t wordCount);
    static void onConnectionError(int32_t connectionId, void* userData, int32_t code, const char* text);

private:
    const int32_t m_connectionId;
    const std::string m_hostAddress;
    std::atomic<int32_t> m_nextRequestId{1};
    std::atomic<bool> m_alive{true};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_connectionLost{false};
    std::atomic<bool> m_disconnecting{false};
    std::atomic<bool> m_disconnected{false};
    std::atomic<bool> m_shortWaits{false}; // while the disconnect sequence runs
    std::atomic<std::chrono::milliseconds> m_disconnectWait{DEFAULT_DISCONNECT_WAIT};
    std::atomic<bool> m_connecting{false}; // while the connect sequence runs
    std::atomic<std::chrono::milliseconds> m_connectStepWait{DEFAULT_CONNECT_STEP_WAIT};
    mutable std::mutex m_connectStepMutex;
    std::string m_silentConnectStep;
    int32_t m_silentConnectPort = 0;
    bool connectStepUnanswered(const char* step, std::chrono::steady_clock::time_point since);
    std::unique_ptr<CAnswerWatch> m_answerWatch;
    int32_t sendAnswerProbe();
    std::atomic<bool> m_callbacksInstalled{false};
    std::atomic<int32_t> m_notificationCycle{0};
    std::recursive_mutex m_disconnectMutex;
    mutable std::mutex m_watchdogMutex;
    std::unique_ptr<CWatchdog> m_watchdog;
    mutable std::mutex m_subscriptionMutex;
    std::vector<std::string> m_subscribedTrees;
    void writeDebugLogSwitch(bool on);
    void deleteVariableCache();

    mutable std::recursive_mutex m_mutex; // the controller's lists and maps
    std::vector<CFeatureRecord> m_features;
    int32_t m_featureHeader[2] = {0, 0};
    COpPerms m_operationPermissions;
    CAttributeTypes m_attributeTypes;
    const CAttributeType m_unknownAttributeType;
    std::unique_ptr<CControllerFilesystem> m_jobsFilesystem;
    CNodeStateCallbackSlot m_nodeStateCallbackGlobal;
    std::map<std::string, CJobNodeType> m_jobNodeTypes;

    std::recursive_mutex m_jobLinesMutex; // held while the job-lines callbacks run
    std::vector<std::pair<JobLinesFunction, void*>> m_jobLinesCallbacks;

    std::unique_ptr<CTimedSignalStreamManager> m_signalStreams;
    std::unique_ptr<CControllerListenerManager> m_listenerManager;
    CPathHandler m_pathHandler;

    // Node cache: the maps and the id index under the node-map lock.
    std::shared_ptr<INodeDeviceHooks> deviceHooks() const;
    void deleteOwnedNodes();
    mutable std::recursive_mutex m_nodeMapMutex;
    std::unordered_map<int32_t, CNodeObject*> m_nodesByHandle;
    std::unordered_map<std::string, CNodeObject*> m_nodesByName;
    std::unordered_multimap<int64_t, CNodeObject*> m_nodesById;
    // The controller's references to the nodes it created, by handle.
    std::unordered_map<int32_t, std::shared_ptr<CNodeObject>> m_ownedNodes;
    // A mapped node, held; under the node-map lock.
    std::shared_ptr<CNodeObject> holdMappedNode(CNodeObject* node) const;
    std::recursive_mutex m_nodeCreationMutex;
    std::recursive_mutex m_cacheMutex;
    std::atomic<bool> m_cacheEnabled{false};
    std::atomic<bool> m_cacheLoaded{false};
    std::atomic<CNodeObject*> m_cacheRoot{nullptr};
    mutable std::mutex m_deviceHooksMutex;
    std::shared_ptr<INodeDeviceHooks> m_deviceHooks;
    mutable std::mutex m_collectionMutex;
    std::map<int32_t, std::shared_ptr<CNodeHandleCollection>> m_nodeCollections;

    std::mutex m_bootPollMutex;
    std::condition_variable m_bootPollWakeUp;
    bool m_bootPollStopped = false;

    // Before the receive side, so that the dispatcher has ended when the
    // devices go, and after the node maps, so that they go before the nodes.
    std::mutex m_deviceListMutex;
    std::shared_ptr<CDeviceList> m_deviceList;

    std::unique_ptr<CReceiveHandler> m_receiveHandler;
};

} // namespace TLV_Kovlink
