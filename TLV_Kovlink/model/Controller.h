#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/AttributeTypes.h"
#include "TLV_Kovlink/model/FeatureRecord.h"
#include "TLV_Kovlink/model/NodeStateCallback.h"
#include "TLV_Kovlink/model/JobLines.h"
#include "TLV_Kovlink/model/JobNodeType.h"
#include "TLV_Kovlink/model/OpPerms.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CControllerFilesystem;
class CPendingResponseMap;
class CReceiveHandler;
class CTimedSignalStreamManager;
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
    // when the TCP connection cannot be made.
    int32_t connect();
    // 0, or -15 when the transport could not close the connection.
    int32_t disconnect();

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
    bool setJobNodeTypeCategory(const std::string& name, int32_t category);
    std::optional<CJobNodeType> jobNodeType(const std::string& name) const;
    std::vector<std::string> jobNodeTypeNames() const;

    // Job-lines callbacks, called in registration order with each piece.
    void registerJobLinesCallback(JobLinesFunction function, void* userData);
    void unregisterJobLinesCallbacks();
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
    std::atomic<bool> m_callbacksInstalled{false};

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

    std::mutex m_bootPollMutex;
    std::condition_variable m_bootPollWakeUp;
    bool m_bootPollStopped = false;

    std::unique_ptr<CReceiveHandler> m_receiveHandler;
};

} // namespace TLV_Kovlink
