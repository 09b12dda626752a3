/*
 * Kovlink's exported C interface: plain functions over integer handles.
 *
 * Results: 0 is success, negative codes are failures (-1 no handle or value out
 * of range, -2 optional part absent, -3 buffer too small, -4 wrong type or not
 * related, -6 null out-pointer or unit buffer too small, -7 no answer within the
 * wait limit, -10 the controller lacks the feature, -11 already registered or
 * enabled, -12 not registered or not available, -14 collection without
 * controller, -15 unknown controller, node or collection, or refused by the
 * controller, -17 file not found, -18 not permitted).
 *
 * Texts are fetched in two calls: a length call (without the NUL) and a call
 * with the caller's buffer. Records the library returns are freed only with
 * their Destroy function; plain text blocks with CLFree.
 *
 * This header is valid C and C++.
 */
#ifndef TLV_KOVLINK_API_KOVLINK_H
#define TLV_KOVLINK_API_KOVLINK_H

#include <stdint.h>

#ifndef KOVLINK_API
#define KOVLINK_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Handles ------------------------------------------------------------------ */

typedef int HController;
typedef int HNodeObject;

#define TLV_INVALID_HANDLE_VALUE (-1)

/* Node value types. */
typedef enum VAR_TYPE {
    VAR_TYPE_UNKNOWN = 0,
    VAR_TYPE_INT32 = 1,
    VAR_TYPE_INT64 = 2,
    VAR_TYPE_REAL32 = 3,
    VAR_TYPE_REAL64 = 4,
    VAR_TYPE_BOOLEAN = 5,
    VAR_TYPE_STRING = 6,
    VAR_TYPE_SELECT = 7,
    VAR_TYPE_SET = 8,
    VAR_TYPE_BIN = 9,
    VAR_TYPE_TEXT = 10,
    VAR_TYPE_FILE = 11,
    VAR_TYPE_JOB = 12
} VAR_TYPE;

/* Library log entry types. */
#define TLV_LOG_SUCCESS 0
#define TLV_LOG_INFORMATION 1
#define TLV_LOG_WARNING 2
#define TLV_LOG_ERROR 3

/* Records ------------------------------------------------------------------ */

/* A feature of a controller: name, version number and flags word. */
typedef struct TLV_FEATUREINFO {
    char* name;
    int version;
    int flags;
} TLV_FEATUREINFO;

/* A copy of a controller's feature list, freed by DestroyFeatureList. */
typedef struct TLV_FEATURELIST {
    int count;
    TLV_FEATUREINFO** features;
} TLV_FEATURELIST;

/* Parts of TLV_NODEINFO filled by GetNodeInfoExt. */
#define TLV_NODEINFO_FULLNAME 0x1
#define TLV_NODEINFO_NAME 0x2
#define TLV_NODEINFO_PARENTPATH 0x4
#define TLV_NODEINFO_VALUE 0x8
#define TLV_NODEINFO_SELECTENTRIES 0x10
#define TLV_NODEINFO_UNIT 0x20
#define TLV_NODEINFO_TYPETEXT 0x40
#define TLV_NODEINFO_ALL 0x7F

/* One node's description, freed by DestroyNodeInfo. Every text is a C string of
 * its own; a part not asked for is "", never null. */
typedef struct TLV_NODEINFO {
    int32_t handle;
    int64_t id;
    char* fullName;
    char* name;
    char* parentPath;
    char* value;
    char* selectEntries;
    char* unit;
    int32_t type;
    char* typeText;
    float min;
    float max;
    int32_t index;
    int32_t flags;
} TLV_NODEINFO;

/* Callbacks ---------------------------------------------------------------- */

/* user is the caller's pointer, handed back unchanged. */
typedef void (*TLV_ErrorCallback)(int code, const char* text, HController ctrl);
typedef void (*TLV_RequestLogCallback)(HController ctrl, const char* line, void* user);
typedef void (*TLV_LogCallback)(int type, const char* timeText, const char* message, void* user);

typedef void (*TLV_NodeCallback)(HController ctrl, HNodeObject node);
typedef void (*TLV_NodeCallbackExt)(HController ctrl, HNodeObject node, void* user);
/* reserved is always 0. */
typedef void (*TLV_NodeModifiedCallback)(HController ctrl, HNodeObject node, void* user, int reserved);
typedef void (*TLV_NodeStateChangedCallback)(HController ctrl, HNodeObject node, int newState, int oldState,
                                             int result, void* user);
typedef void (*TLV_NodeMovedCallback)(HController ctrl, HNodeObject node, HNodeObject oldParent,
                                      HNodeObject newParent, void* user);
typedef void (*TLV_NodeMovedCallbackExt)(HController ctrl, HNodeObject node, HNodeObject oldParent,
                                         HNodeObject newParent, int oldIndex, int newIndex, void* user);
typedef void (*TLV_NodeCreatedCallback)(HController ctrl, const char* path);
typedef void (*TLV_NodeCreatedCallbackExt)(HController ctrl, const char* path, void* user);
/* Before and after one NodeCreated or NodeDeleted notification. */
typedef void (*TLV_RequestBoundaryCallback)(HController ctrl, void* user);
typedef void (*TLV_PLCChangedCallback)(HController ctrl, int value, int reserved);
typedef void (*TLV_PLCChangedCallbackExt)(HController ctrl, int value, int reserved, void* user);
/* ctrl is always -1. */
typedef void (*TLV_SysMsgCallback)(HController ctrl, int messageId);
typedef void (*TLV_SysMsgCallbackExt)(HController ctrl, int messageId, void* user);
typedef void (*TLV_SystemMessageCallback)(int messageId, void* user);

/* Set-up, logging and connection ------------------------------------------- */

KOVLINK_API int InitKovlink(void);
KOVLINK_API int DeinitKovlink(void);
KOVLINK_API int IsInitialized(void);
KOVLINK_API void DisableFloatingPointToStringDot(void);
KOVLINK_API const char* GetKovlinkVersionString(void);
KOVLINK_API int ControllerCount(void);
KOVLINK_API void SetAttributes(void);
KOVLINK_API void SetInternalAttributes(void);
KOVLINK_API void EnableWatchdog(void);
KOVLINK_API void SetApplicationName(const char* name);
KOVLINK_API const char* GetApplicationName(void);
KOVLINK_API void SetApplicationVersion(int first, int second, int third, int fourth, const char* text);

KOVLINK_API int RegisterOnRequestLog(TLV_RequestLogCallback fn, void* user);
KOVLINK_API int UnregisterOnRequestLog(void);
/* maxSizeInMB 0: no limit; otherwise the file rolls over to "<path>.1" ... "<path>.5" at that size. */
KOVLINK_API int SetRequestLogFilename(const char* path, int deleteExisting, unsigned maxSizeInMB);

KOVLINK_API int SetLogLevel(int level);
KOVLINK_API int GetLogLevel(void);
KOVLINK_API int SetLogFilename(const char* path);
KOVLINK_API int RegisterOnLog(TLV_LogCallback fn, void* user);
KOVLINK_API int UnregisterOnLog(void);
KOVLINK_API int Log(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));

KOVLINK_API int StartTssRecorder(HController ctrl, const char** channelNames, int count, int binary,
                                 const char* path);
KOVLINK_API int StopTssRecorder(void);

KOVLINK_API int ProbeRemoteController(const char* host, int port);
KOVLINK_API HController DetectRemoteController(const char* host, int port);
/* The request of the calling thread's last DetectRemoteController that got no
   answer at all ("GetBootStatus", "AppEnter", ...), copied into buffer; the
   text's length, 0 when that detection failed otherwise or succeeded. */
KOVLINK_API int GetUnansweredConnectStep(char* buffer, int length);
/* The TCP port that accepted the connection of that unanswered step (not the
   discovery port the detection was given); 0 when GetUnansweredConnectStep
   gives 0. */
KOVLINK_API int GetUnansweredConnectPort(void);
/* Ends every DetectRemoteController of that host that still waits for its
   controller: the call returns -1 at once. */
KOVLINK_API void AbortRemoteControllerDetection(const char* host);
/* On: requests watch their controller's silence, a silent connected
   controller is asked for a sign of life, and the error callbacks hear code 8
   when a controller stops answering and 9 when it answers again. */
KOVLINK_API void EnableAnswerWatch(void);
/* The calling thread's requests end once their controller has sent nothing
   for that long, and end at once while it does not answer (0: no bound). */
KOVLINK_API void SetThreadRequestSilenceBound(int milliseconds);
/* 1 while the controller answers, 0 while it does not, -15 unknown handle. */
KOVLINK_API int IsControllerAnswering(HController ctrl);
KOVLINK_API int EnableVariableCache(HController ctrl);
KOVLINK_API void DisconnectController(HController ctrl);
KOVLINK_API int GetUniqueHandle(void);
KOVLINK_API TLV_FEATURELIST* GetFeatureList(HController ctrl);
KOVLINK_API void DestroyFeatureList(TLV_FEATURELIST* list);
KOVLINK_API int SupportsXMLJobFormat(HController ctrl, int* version, int* flags);

/* Frees a text block the library returned. */
KOVLINK_API void CLFree(void* block);
KOVLINK_API void FreeSaveTreeString(void* block);
KOVLINK_API void FreeRCCFile(void* block);
KOVLINK_API void FreeQCHFile(void* block);
KOVLINK_API void FreeQHCFile(void* block);

/* Nodes and values --------------------------------------------------------- */

KOVLINK_API HNodeObject GetNodeFromCache(HController ctrl, const char* path);
KOVLINK_API HNodeObject GetNode(HController ctrl, const char* path);
KOVLINK_API HNodeObject GetParentNode(HController ctrl, HNodeObject node);
KOVLINK_API int GetSubnodesCount(HController ctrl, HNodeObject node);
KOVLINK_API int IsNodeChildOf(HController ctrl, HNodeObject node, HNodeObject parent);
KOVLINK_API int IsNodeDescendantOf(HController ctrl, HNodeObject node, HNodeObject ancestor);
KOVLINK_API int GetNodeIndex(HController ctrl, HNodeObject node, int* index);
KOVLINK_API int64_t GetNodeID(HController ctrl, HNodeObject node);
KOVLINK_API int GetNodeState(HController ctrl, HNodeObject node);
KOVLINK_API int GetNodeType(HController ctrl, HNodeObject node);

KOVLINK_API int GetNodeNameLen(HController ctrl, HNodeObject node);
KOVLINK_API int GetNodeName(HController ctrl, HNodeObject node, char* buffer, int length);
KOVLINK_API int GetNodeLastNameLen(HController ctrl, HNodeObject node);
KOVLINK_API int GetNodeLastName(HController ctrl, HNodeObject node, char* buffer, int length);
KOVLINK_API int GetNodeTypeStringLen(HController ctrl, HNodeObject node, int* length);
KOVLINK_API int GetNodeTypeString(HController ctrl, HNodeObject node, char* buffer, int length);
KOVLINK_API TLV_NODEINFO* GetNodeInfoExt(HController ctrl, HNodeObject node, int mask);
KOVLINK_API TLV_NODEINFO* GetNodeInfo(HController ctrl, HNodeObject node);
KOVLINK_API void DestroyNodeInfo(TLV_NODEINFO* info);
/* buffer must hold 128 bytes. */
KOVLINK_API int GetEditorHint(HController ctrl, HNodeObject node, char* buffer);

KOVLINK_API int GetNodeFlags(HController ctrl, HNodeObject node, int* flags);
KOVLINK_API int SetNodeFlags(HController ctrl, HNodeObject node, int setMask, int clearMask);
KOVLINK_API int IsUserdefined(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsWriteable(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsControlledByDevice(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsOwnedByDevice(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsProtected(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsModified(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsMirrored(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsForcePen(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsPenable(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsQuicksaveable(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int IsConsumable(HController ctrl, HNodeObject node, int* on);
KOVLINK_API int SetControlledByDevice(HController ctrl, HNodeObject node, int on);
KOVLINK_API int SetMirrored(HController ctrl, HNodeObject node, int on);
KOVLINK_API int SetForcePen(HController ctrl, HNodeObject node, int on);
KOVLINK_API int SetQuicksaveable(HController ctrl, HNodeObject node, int on);
KOVLINK_API int SetConsumable(HController ctrl, HNodeObject node, int on);
KOVLINK_API int ModifyAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int RenameAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int FlagsModifyAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int ExtendRangeAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int ModifyMinMaxAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int ModifyUnitAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int DeleteAllowed(HController ctrl, HNodeObject node, int* allowed);
KOVLINK_API int CreateAllowed(HController ctrl, HNodeObject node, int* allowed);

KOVLINK_API int GetNodeValueStringLen(HController ctrl, HNodeObject node);
KOVLINK_API int GetNodeValueString(HController ctrl, HNodeObject node, char* buffer, int length);
KOVLINK_API int GetNodeValueInt32(HController ctrl, HNodeObject node, int* value);
KOVLINK_API int GetNodeValueInt64(HController ctrl, HNodeObject node, int64_t* value);
KOVLINK_API int GetNodeValueReal32(HController ctrl, HNodeObject node, float* value);
KOVLINK_API int GetNodeValueReal64(HController ctrl, HNodeObject node, double* value);
KOVLINK_API int GetNodeValueBool(HController ctrl, HNodeObject node, int* value);
KOVLINK_API int SetNodeValueString(HController ctrl, HNodeObject node, const char* text);
KOVLINK_API int SetNodeValueInt32(HController ctrl, HNodeObject node, int value);
KOVLINK_API int SetNodeValueInt64(HController ctrl, HNodeObject node, int64_t value);
KOVLINK_API int SetNodeValueReal32(HController ctrl, HNodeObject node, float value);
KOVLINK_API int SetNodeValueReal64(HController ctrl, HNodeObject node, double value);
KOVLINK_API int SetNodeValueBool(HController ctrl, HNodeObject node, int value);
KOVLINK_API int SetNodeValueBin(HController ctrl, HNodeObject node, const char* data, unsigned length);
KOVLINK_API int GetNodeValueBinCopyLen(HController ctrl, HNodeObject node);
KOVLINK_API int GetNodeValueBinCopy(HController ctrl, HNodeObject node, void* buffer, int length);
KOVLINK_API int GetSelectEntriesCount(HController ctrl, HNodeObject node, int* count);
KOVLINK_API int GetSelectEntryLength(HController ctrl, HNodeObject node, int index, int* length);
KOVLINK_API int GetSelectEntry(HController ctrl, HNodeObject node, int index, char* buffer, int length);
KOVLINK_API int GetMin(HController ctrl, HNodeObject node, float* min);
KOVLINK_API int GetMax(HController ctrl, HNodeObject node, float* max);
KOVLINK_API int GetUnitLen(HController ctrl, HNodeObject node, int* length);
KOVLINK_API int GetUnit(HController ctrl, HNodeObject node, char* buffer, int length);
KOVLINK_API int SetNodeMinMax(HController ctrl, HNodeObject node, float min, float max);
KOVLINK_API int SetNodeUnit(HController ctrl, HNodeObject node, const char* unit);

KOVLINK_API int ReadNode(HController ctrl, HNodeObject node);
KOVLINK_API int WriteNode(HController ctrl, HNodeObject node);
KOVLINK_API int WriteNodeSync(HController ctrl, HNodeObject node);
KOVLINK_API int WriteNodeAndStoreLocal(HController ctrl, HNodeObject node);

/* Callbacks and system messages -------------------------------------------- */

KOVLINK_API int RegisterOnValueChanged(HController ctrl, const char* path, TLV_NodeCallback fn);
KOVLINK_API int RegisterOnValueChangedExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnValueChanged(HController ctrl, const char* path);
KOVLINK_API int UnregisterOnValueChangedSingle(HController ctrl, const char* path, TLV_NodeCallback fn);
KOVLINK_API int UnregisterOnValueChangedSingleExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn);
KOVLINK_API int RegisterOnValueChangedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnValueChangedGlobal(HController ctrl);

KOVLINK_API int RegisterOnNodeModified(HController ctrl, const char* path, TLV_NodeModifiedCallback fn, void* user);
KOVLINK_API int UnregisterOnNodeModified(HController ctrl, const char* path);
KOVLINK_API int UnregisterOnNodeModifiedSingle(HController ctrl, const char* path, TLV_NodeModifiedCallback fn);
KOVLINK_API int RegisterOnNodeModifiedGlobal(HController ctrl, TLV_NodeModifiedCallback fn, void* user);
KOVLINK_API int UnregisterOnNodeModifiedGlobal(HController ctrl);

KOVLINK_API int RegisterOnFlagsChanged(HController ctrl, const char* path, TLV_NodeCallback fn);
KOVLINK_API int RegisterOnFlagsChangedExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnFlagsChanged(HController ctrl, const char* path);
KOVLINK_API int UnregisterOnFlagsChangedSingle(HController ctrl, const char* path, TLV_NodeCallback fn);
KOVLINK_API int UnregisterOnFlagsChangedSingleExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn);
KOVLINK_API int RegisterOnFlagsChangedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnFlagsChangedGlobal(HController ctrl);

KOVLINK_API int RegisterOnNameChanged(HController ctrl, HNodeObject node, TLV_NodeCallback fn);
KOVLINK_API int RegisterOnNameChangedExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNameChanged(HController ctrl, HNodeObject node);
KOVLINK_API int UnregisterOnNameChangedSingle(HController ctrl, HNodeObject node, TLV_NodeCallback fn);
KOVLINK_API int UnregisterOnNameChangedSingleExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn);
KOVLINK_API int RegisterOnNameChangedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNameChangedGlobal(HController ctrl);
KOVLINK_API int UnregisterOnNameChangedGlobalSingle(HController ctrl, TLV_NodeCallbackExt fn);

KOVLINK_API int RegisterOnNodeDeleted(HController ctrl, HNodeObject node, TLV_NodeCallback fn);
KOVLINK_API int RegisterOnNodeDeletedExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNodeDeleted(HController ctrl, HNodeObject node);
KOVLINK_API int UnregisterOnNodeDeletedSingle(HController ctrl, HNodeObject node, TLV_NodeCallback fn);
KOVLINK_API int UnregisterOnNodeDeletedSingleExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn);
KOVLINK_API int RegisterOnNodeDeletedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNodeDeletedGlobal(HController ctrl);
KOVLINK_API int UnregisterOnNodeDeletedGlobalSingle(HController ctrl, TLV_NodeCallbackExt fn);
KOVLINK_API int RegisterOnNodeWillDeletedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNodeWillDeletedGlobal(HController ctrl);

KOVLINK_API int RegisterOnNodeStateChanged(HController ctrl, HNodeObject node, TLV_NodeStateChangedCallback fn,
                                           void* user);
KOVLINK_API int UnregisterOnNodeStateChanged(HController ctrl, HNodeObject node);
KOVLINK_API int UnregisterOnNodeStateChangedSingle(HController ctrl, HNodeObject node,
                                                   TLV_NodeStateChangedCallback fn);
KOVLINK_API int RegisterOnNodeStateChangedGlobal(HController ctrl, TLV_NodeStateChangedCallback fn, void* user);
KOVLINK_API int UnregisterOnNodeStateChangedGlobal(HController ctrl);

KOVLINK_API int RegisterOnNodeMoved(HController ctrl, TLV_NodeMovedCallback fn, void* user);
KOVLINK_API int RegisterOnNodeMovedExt(HController ctrl, TLV_NodeMovedCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNodeMoved(HController ctrl);
KOVLINK_API int UnregisterOnNodeMovedSingle(HController ctrl, TLV_NodeMovedCallback fn);
KOVLINK_API int UnregisterOnNodeMovedSingleExt(HController ctrl, TLV_NodeMovedCallbackExt fn);

KOVLINK_API int RegisterOnNodeCreated(HController ctrl, TLV_NodeCreatedCallback fn);
KOVLINK_API int RegisterOnNodeCreatedExt(HController ctrl, TLV_NodeCreatedCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnNodeCreated(HController ctrl);
KOVLINK_API int UnregisterOnNodeCreatedSingle(HController ctrl, TLV_NodeCreatedCallback fn);
KOVLINK_API int UnregisterOnNodeCreatedSingleExt(HController ctrl, TLV_NodeCreatedCallbackExt fn);

KOVLINK_API int RegisterOnStartOfNodeCreatedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user);
KOVLINK_API int RegisterOnEndOfNodeCreatedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user);
KOVLINK_API int RegisterOnStartOfNodeDeletedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user);
KOVLINK_API int RegisterOnEndOfNodeDeletedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user);
KOVLINK_API int UnregisterOnStartOfNodeCreatedRequest(HController ctrl);
KOVLINK_API int UnregisterOnEndOfNodeCreatedRequest(HController ctrl);
KOVLINK_API int UnregisterOnStartOfNodeDeletedRequest(HController ctrl);
KOVLINK_API int UnregisterOnEndOfNodeDeletedRequest(HController ctrl);

KOVLINK_API int RegisterOnPLCChanged(HController ctrl, TLV_PLCChangedCallback fn);
KOVLINK_API int RegisterOnPLCChangedExt(HController ctrl, TLV_PLCChangedCallbackExt fn, void* user);
KOVLINK_API int UnregisterOnPLCChanged(HController ctrl);
KOVLINK_API int UnregisterOnPLCChangedSingle(HController ctrl, TLV_PLCChangedCallback fn);
KOVLINK_API int UnregisterOnPLCChangedSingleExt(HController ctrl, TLV_PLCChangedCallbackExt fn);

KOVLINK_API int RegisterOnSysMsg(HController ctrl, TLV_SysMsgCallback fn);
KOVLINK_API int RegisterOnSysMsgExt(HController ctrl, TLV_SysMsgCallbackExt fn, void* user);
KOVLINK_API int RegisterOnSystemMessage(TLV_SystemMessageCallback fn, void* user);
KOVLINK_API int UnregisterOnSysMsg(HController ctrl);
KOVLINK_API int UnregisterOnSystemMessage(void);
KOVLINK_API int UnregisterOnSysMsgSingle(HController ctrl, TLV_SysMsgCallback fn);
KOVLINK_API int UnregisterOnSysMsgSingleExt(HController ctrl, TLV_SysMsgCallbackExt fn);
KOVLINK_API int UnregisterOnSystemMessageSingle(TLV_SystemMessageCallback fn);

KOVLINK_API int RegisterOnError(TLV_ErrorCallback fn);
KOVLINK_API int UnregisterOnError(void);
KOVLINK_API int UnregisterOnErrorSingle(TLV_ErrorCallback fn);

KOVLINK_API int GetSystemMessageXMLLen(int messageId);
KOVLINK_API int GetSystemMessageXML(int messageId, char* buffer, int length);
KOVLINK_API int GetSysMsgXMLLen(HController ctrl, int messageId);
KOVLINK_API int GetSysMsgXML(HController ctrl, int messageId, char* buffer, int length);
KOVLINK_API int GetSysMsgRawTextLen(HController ctrl, int messageId);
KOVLINK_API int GetSysMsgRawText(HController ctrl, int messageId, char* buffer, int length);

/* Signal streams, correction grid, scan heads, scripts and controller resources */

/* One block of samples of one data connection, lent to the data callbacks for
 * the length of the call. The payload holds 16-bit words in the machine's byte
 * order; a wider value is consecutive words, most significant word first. */
typedef struct TLV_TSS_DATA {
    int32_t connectionId;
    const char* channelName;
    const char* channelSpecifier;
    int32_t blockNumber;
    int32_t totalBlockCount;
    int32_t aborted;
    int32_t hasIntegerTimeStamps;
    uint64_t startTimeStampInt;
    uint64_t endTimeStampInt;
    double startTimeStamp;
    double endTimeStamp;
    int32_t samplesPerSec;
    int32_t dataSize;
    const void* data;
} TLV_TSS_DATA;

typedef void (*TssDataCallback)(HController ctrl, const TLV_TSS_DATA* data, void* user);
typedef void (*TssChannelsCallback)(HController ctrl, void* user);

/* One channel type of a controller. */
typedef struct TLV_TSSCHANNELINFO {
    char* name;
    char* type;
    int axisCount;
    char** axes;
} TLV_TSSCHANNELINFO;

/* A copy of a controller's channel types, freed by DestroyTssInfo. */
typedef struct TLV_TSSINFO {
    int count;
    TLV_TSSCHANNELINFO** channels;
} TLV_TSSINFO;

/* The caller's record that GetCorrectionGrid fills; only data is allocated by
 * the library and freed by FreeCorrectionGridData. */
typedef struct TLV_CORRECTIONGRID {
    int32_t samplesX;
    int32_t samplesY;
    int32_t samplesZ;
    int32_t valuesPerSample;
    double minX;
    double minY;
    double minZ;
    double maxX;
    double maxY;
    double maxZ;
    int32_t dataSize;
    void* data;
} TLV_CORRECTIONGRID;

KOVLINK_API int GetCorrectionGrid(HController ctrl, TLV_CORRECTIONGRID* grid);
KOVLINK_API int FreeCorrectionGridData(TLV_CORRECTIONGRID* grid);
KOVLINK_API int GetHeadCount(HController ctrl);
KOVLINK_API int GetHead(HController ctrl, int index);
KOVLINK_API int LoadDistortion(HController ctrl, int headId, const char* file);
KOVLINK_API int SaveDistortion(HController ctrl, int headId, const char* file);
KOVLINK_API int GetActiveScanfieldCorrection(HController ctrl, int headId);
KOVLINK_API int ImproveScanfieldCorrection(HController ctrl, int correctionId, const char* file);

KOVLINK_API int ExecuteScript(HController ctrl, const char* script);
/* Makes the controller store its configuration ("dev.flash.WriteNow" set to
 * true and written). 0 when the controller took the store; -15 for an unknown
 * controller and for a store that was refused, not answered or could not be
 * sent, so that a failure never reads as success. */
KOVLINK_API int WriteToNVRAM(HController ctrl);

KOVLINK_API TLV_TSSINFO* GetTssInfo(HController ctrl);
KOVLINK_API void DestroyTssInfo(TLV_TSSINFO* info);
KOVLINK_API int RequestTssDataConnection(HController ctrl, const char* channel, const char* specifier, int* id);
KOVLINK_API int CancelTssDataConnection(HController ctrl, int id);
KOVLINK_API int RegisterOnTssData(HController ctrl, TssDataCallback fn, void* user);
KOVLINK_API int UnregisterOnTssDataSingle(HController ctrl, TssDataCallback fn);
KOVLINK_API int UnregisterOnTssData(HController ctrl);
KOVLINK_API int RegisterOnUpdateTssChannels(HController ctrl, TssChannelsCallback fn, void* user);
KOVLINK_API int UnregisterOnUpdateTssChannelsSingle(HController ctrl, TssChannelsCallback fn);
KOVLINK_API int UnregisterOnUpdateTssChannels(HController ctrl);

/* The buffers are freed with FreeRCCFile, FreeQCHFile and FreeQHCFile. */
KOVLINK_API int GetControllerRCCFile(HController ctrl, void** data, int* length);
KOVLINK_API int GetControllerQCHFile(HController ctrl, void** data, int* length);
KOVLINK_API int GetControllerQHCFile(HController ctrl, void** data, int* length);

/* Node collections, structure and trees ----------------------------------- */

typedef int HNodeObjectCollection;

/* 0 for an unknown controller. */
KOVLINK_API HNodeObjectCollection CreateNodeObjectCollection(HController ctrl);
KOVLINK_API int DestroyNodeObjectCollection(HController ctrl, HNodeObjectCollection collection);
KOVLINK_API int AddNodeObjectByName(HController ctrl, HNodeObjectCollection collection, const char* path);
KOVLINK_API int AddNodeObject(HController ctrl, HNodeObjectCollection collection, HNodeObject node);
KOVLINK_API int AddNodeObjectSubtreeByName(HController ctrl, HNodeObjectCollection collection, const char* path,
                                           int depth, int64_t subscribe);
KOVLINK_API int GetSubnodes(HController ctrl, HNodeObject node, HNodeObjectCollection collection);
KOVLINK_API int GetNodeObjectCount(HController ctrl, HNodeObjectCollection collection, int* count);
/* -15 (and *node -1) for an index outside the collection. */
KOVLINK_API int GetNodeObjectAtIndex(HController ctrl, HNodeObjectCollection collection, int index, int* node);
KOVLINK_API int RemoveNodeObject(HController ctrl, HNodeObjectCollection collection, HNodeObject node);
KOVLINK_API int ReadNodeObjectCollection(HController ctrl, HNodeObjectCollection collection);
KOVLINK_API int WriteNodeObjectCollection(HController ctrl, HNodeObjectCollection collection);
KOVLINK_API int WriteNodeObjectCollectionSync(HController ctrl, HNodeObjectCollection collection);

/* -3 and *count 0 when *count is below the number of children. */
KOVLINK_API int GetSubnodesHNOArray(HController ctrl, HNodeObject node, int* handles, int* count);
/* The Len call keeps the answer for the next GetSubnodesNames of the same path. */
KOVLINK_API int GetSubnodesNamesLen(HController ctrl, const char* path, int* length);
KOVLINK_API int GetSubnodesNames(HController ctrl, const char* path, char* buffer, int length);

/* The Ext forms copy the created node's name into name (at least 32 bytes). */
KOVLINK_API int CreateNodeOnController(HController ctrl, const char* path, VAR_TYPE type, int value);
KOVLINK_API int CreateNodeOnControllerExt(HController ctrl, const char* path, VAR_TYPE type, int value, char* name,
                                          int nameLength);
KOVLINK_API int CreateNodeOnControllerAsync(HController ctrl, const char* path, VAR_TYPE type, int value);
KOVLINK_API int CreateJobNodeOnController(HController ctrl, const char* path, const char* typeText, int value);
KOVLINK_API int CreateJobNodeOnControllerExt(HController ctrl, const char* path, const char* typeText, int value,
                                             char* name, int nameLength);
KOVLINK_API int CreateJobNodeOnControllerAsync(HController ctrl, const char* path, const char* typeText, int value);
KOVLINK_API int DeleteNodeOnControllerByName(HController ctrl, const char* path);
KOVLINK_API int DeleteNodeOnController(HController ctrl, HNodeObject node);
KOVLINK_API int DeleteSingleNodeOnController(HController ctrl, HNodeObject node);
KOVLINK_API int DeleteSingleNodeOnControllerByName(HController ctrl, const char* path);
/* Removes the node object locally; -18 while the node cache is enabled. */
KOVLINK_API int DeleteNode(HController ctrl, HNodeObject node);
KOVLINK_API int MoveSubtree(HController ctrl, HNodeObject node, HNodeObject newParent, int index);
KOVLINK_API int RenameNode(HController ctrl, HNodeObject node, const char* newName);

/* Subtrees as text dumps and XML. The strings are freed with FreeSaveTreeString;
   node -1 in SaveTreeXML dumps the scan-field correction. A missing or empty
   input file gives -17. Every call here that saves to a file (SaveTree,
   SaveTreeXML, SaveJob, SaveJobXML, SavePen, SaveDistortion) replaces an
   earlier file only with a complete new one: -15 when it cannot be written,
   with errno set to the cause and the earlier file left as it was; a dump
   that failed before any writing leaves errno 0. */
KOVLINK_API int SaveTree(HController ctrl, HNodeObject node, const char* file);
KOVLINK_API int SaveTreeXML(HController ctrl, HNodeObject node, const char* file);
KOVLINK_API char* SaveTreeAsString(HController ctrl, HNodeObject node);
KOVLINK_API char* SaveTreeAsXMLString(HController ctrl, HNodeObject node);
KOVLINK_API int LoadTree(HController ctrl, HNodeObject node, const char* file);
KOVLINK_API int LoadTreeFromString(HController ctrl, HNodeObject node, const char* text, char* answer,
                                   unsigned answerLength);
KOVLINK_API int LoadTreeFromStringExt(HController ctrl, HNodeObject node, const char* text, int value, char* answer,
                                      unsigned answerLength);
KOVLINK_API int LoadDataXMLFromFile(HController ctrl, const char* file);
KOVLINK_API int LoadDataXML(HController ctrl, const char* text);

/* Jobs, pen and font paths ------------------------------------------------- */

/* Builds a job file below "usr.job" (clearing the jobs first when clearFirst is
   non-zero) and checks its dependencies; -17 for a missing or empty file. */
KOVLINK_API int LoadJob(HController ctrl, const char* file, int clearFirst, int dependencyFlag);
/* As LoadJob; name (32 bytes) receives the new job's name, -3 when it does not fit. */
KOVLINK_API int LoadJobExt(HController ctrl, const char* file, int clearFirst, int dependencyFlag, char* name);
/* The jobs below "usr.job" without "usr.job.Default", separated by ";". The
   length call keeps the list until the next GetJobNames. */
KOVLINK_API int GetJobNamesLen(HController ctrl, int* length);
KOVLINK_API int GetJobNames(HController ctrl, char* buffer, int length);
/* Search folders, several separated by ";". The Get functions return a copy
   freed with CLFree. A path the controller names in a request reaches only
   files inside these folders: pen and font folders, and the bitmap folders
   for the pictures it opens ("BitmapOpen", "BitmapInfo"). */
KOVLINK_API int SetPenPath(HController ctrl, const char* path);
KOVLINK_API int SetFontPath(HController ctrl, const char* path);
KOVLINK_API int SetBitmapPath(HController ctrl, const char* path);
KOVLINK_API char* GetPenPath(HController ctrl);
KOVLINK_API char* GetFontPath(HController ctrl);
KOVLINK_API char* GetBitmapPath(HController ctrl);

/* Running jobs, job lists and types, job lines, pens and fonts ------------- */

/* A job-node type of the controller, freed by DestroyJobNodeTypeInfo. */
typedef struct TLV_JOBNODETYPEINFO {
    char* typeText; /* "JOB:" followed by the name */
    char* name;
    char* classification;
    int userCreatable;
    int canMakeLines;
    int canPassLines;
    int acceptsSubnodes;
} TLV_JOBNODETYPEINFO;

/* The controller's jobs, freed by DestroyJobInfo. names are the paths without
   "usr.job."; selected is the value of "stat.job.SelectedNode" (or ""). */
typedef struct TLV_JOBINFO {
    int count;
    char** paths;
    char** names;
    char* selected;
} TLV_JOBINFO;

/* Font names, freed by DestroyFontInfo. */
typedef struct TLV_FONTLIST {
    int count;
    char** names;
} TLV_FONTLIST;

/* One packet of a job's lines, lent to the job-line callbacks for the length
   of the call. lastPackage is 1 on the last packet. */
typedef struct TLV_JOBLINES {
    int node;
    int includesSubnodes;
    int currentPackage;
    int lastPackage;
    int operationId;
    int length;
    char* data;
} TLV_JOBLINES;

typedef void (*TLV_JobLinesCallback)(HController ctrl, TLV_JOBLINES* packet);

/* Sent without waiting. */
KOVLINK_API int JobStart(HController ctrl);
KOVLINK_API int JobStop(HController ctrl);
KOVLINK_API int JobAbort(HController ctrl);
/* The request id (positive), or -1 when the connection has ended. */
KOVLINK_API int JobPilot(HController ctrl);
KOVLINK_API int GetPLCState(HController ctrl, int* value, int* reserved);
KOVLINK_API int SelectNode(HController ctrl, HNodeObject node);
KOVLINK_API int DeselectNode(HController ctrl, HNodeObject node);
KOVLINK_API int SelectNodeByName(HController ctrl, const char* path);
KOVLINK_API int DeselectNodeByName(HController ctrl, const char* path);
KOVLINK_API int TeachInSetCurrent(HController ctrl, HNodeObject node);
KOVLINK_API int TeachInSetCurrentByName(HController ctrl, const char* path);
/* *node receives the new job's node handle; -15 (and -1) for any failure,
   also when the job's node has not arrived within about 5 s. */
KOVLINK_API int BeginSpecialJob(HController ctrl, const char* name, int flag, HNodeObject* node);
KOVLINK_API int EndSpecialJob(HController ctrl);

KOVLINK_API TLV_JOBINFO* GetJobInfo(HController ctrl);
KOVLINK_API void DestroyJobInfo(TLV_JOBINFO* info);
KOVLINK_API int GetJobNodeTypesCount(HController ctrl, int* count);
KOVLINK_API TLV_JOBNODETYPEINFO* GetJobNodeTypeInfo(HController ctrl, int index);
KOVLINK_API void DestroyJobNodeTypeInfo(TLV_JOBNODETYPEINFO* info);
/* *out is 0 and the result -15 when the node's type is no job-node type. */
KOVLINK_API int UserCreatable(HController ctrl, HNodeObject node, int* out);
KOVLINK_API int CanMakeLines(HController ctrl, HNodeObject node, int* out);
KOVLINK_API int CanPassLines(HController ctrl, HNodeObject node, int* out);
KOVLINK_API int AcceptsSubnodes(HController ctrl, HNodeObject node, int* out);

/* Blocks until the last packet, calling the job-line callbacks on this thread;
   -7 no packet in time, -8 an integer instead of lines, -15 refused (after one
   empty packet). */
KOVLINK_API int GetJobLines(HController ctrl, HNodeObject node, int includesSubnodes, int operationId);
/* Asks the controller to stop every transfer of GetJobLines in progress. */
KOVLINK_API int GetJobLinesAbort(HController ctrl);
KOVLINK_API int RegisterOnJobLines(HController ctrl, TLV_JobLinesCallback fn);
KOVLINK_API int UnregisterOnJobLinesSingle(HController ctrl, TLV_JobLinesCallback fn);
KOVLINK_API int UnregisterOnJobLines(HController ctrl);

/* Move the job's nodes listed in the collection. */
KOVLINK_API int JobNodesOffset(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float dx,
                               float dy);
KOVLINK_API int JobNodesRotate(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float centerX,
                               float centerY, float angle);
KOVLINK_API int JobNodesScale(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float originX,
                              float originY, float scaleX, float scaleY);
/* x' = a*x + b*y + c, y' = d*x + e*y + f */
KOVLINK_API int JobNodesTransform(HController ctrl, HNodeObject node, HNodeObjectCollection collection, float a,
                                  float b, float c, float d, float e, float f);

KOVLINK_API int JobClearAll(HController ctrl);
/* job is a name below "usr.job" or a full path. */
KOVLINK_API int SaveJob(HController ctrl, const char* job, const char* file);
KOVLINK_API int SaveJobXML(HController ctrl, const char* job, const char* file, int flag1, int flag2);
/* pen is a name below "usr.pens" or a full path. */
KOVLINK_API int SavePen(HController ctrl, const char* pen, const char* file);
/* -17 for a missing or empty file; -15 when the controller refuses the pen. */
KOVLINK_API int LoadPen(HController ctrl, const char* pen, const char* file);
/* The outline fonts of the font path and the fonts the controller holds. */
KOVLINK_API TLV_FONTLIST* GetAllAvailableFontnames(HController ctrl);
KOVLINK_API void DestroyFontInfo(TLV_FONTLIST* list);
/* Uploads a compiled font file; -12 for a missing or empty file. */
KOVLINK_API int LoadFont(HController ctrl, const char* file);

/* Devices ------------------------------------------------------------------ */

typedef int HDevice;

/* Device state numbers; 0 means not read yet. */
typedef enum TLV_DEVICE_ACTIVATION_STATE {
    TLV_DEVICE_ACTIVATION_INACTIVE = 1,
    TLV_DEVICE_ACTIVATION_ACTIVE = 2,
    TLV_DEVICE_ACTIVATION_ACTIVATING = 3,
    TLV_DEVICE_ACTIVATION_DEACTIVATING = 4,
    TLV_DEVICE_ACTIVATION_ACTIVATION_ERROR = 5,
    TLV_DEVICE_ACTIVATION_DEACTIVATION_ERROR = 6,
    TLV_DEVICE_ACTIVATION_UNDEFINED = 7
} TLV_DEVICE_ACTIVATION_STATE;

typedef enum TLV_DEVICE_ERROR_STATE {
    TLV_DEVICE_ERROR_OK = 1,
    TLV_DEVICE_ERROR_RECOVER = 2,
    TLV_DEVICE_ERROR_RECOVER_ERROR = 3,
    TLV_DEVICE_ERROR_RESET = 4,
    TLV_DEVICE_ERROR_RESET_ERROR = 5,
    TLV_DEVICE_ERROR_FAILURE = 6,
    TLV_DEVICE_ERROR_NOT_READY = 7,
    TLV_DEVICE_ERROR_UNDEFINED = 8
} TLV_DEVICE_ERROR_STATE;

typedef enum TLV_DEVICE_PARAM_STATE {
    TLV_DEVICE_PARAM_IDLE = 1,
    TLV_DEVICE_PARAM_EVAL = 2,
    TLV_DEVICE_PARAM_REEVAL = 3,
    TLV_DEVICE_PARAM_PRESUSPEND = 4,
    TLV_DEVICE_PARAM_SUSPENDED = 5,
    TLV_DEVICE_PARAM_UNDEFINED = 6
} TLV_DEVICE_PARAM_STATE;

typedef enum TLV_DEVICE_POWER_STATE {
    TLV_DEVICE_POWER_CHECK_READY_TO_STANDBY = 1,
    TLV_DEVICE_POWER_EMERGENCY_OFF = 2,
    TLV_DEVICE_POWER_DOWN = 3,
    TLV_DEVICE_POWER_GOING_DOWN_TO_STANDBY = 4,
    TLV_DEVICE_POWER_GOING_DOWN_TO_OFF = 5,
    TLV_DEVICE_POWER_GOING_OFF_TO_DOWN = 6,
    TLV_DEVICE_POWER_GOING_READY_TO_STANDBY = 7,
    TLV_DEVICE_POWER_GOING_STANDBY_TO_DOWN = 8,
    TLV_DEVICE_POWER_GOING_STANDBY_TO_READY = 9,
    TLV_DEVICE_POWER_OFF = 10,
    TLV_DEVICE_POWER_READY = 11,
    TLV_DEVICE_POWER_STANDBY = 12,
    TLV_DEVICE_POWER_UNDEFINED = 13
} TLV_DEVICE_POWER_STATE;

/* Texts of a driver: the values of "drv.<name>.Version", ".Vendor", ".Comment"
   and ".Classification". */
typedef struct TLV_DRIVERINFO {
    char* name;
    char* version;
    char* vendor;
    char* comment;
    char* classification;
} TLV_DRIVERINFO;

typedef struct TLV_DRIVERLIST {
    int count;
    TLV_DRIVERINFO** drivers;
} TLV_DRIVERLIST;

typedef struct TLV_DEVICEINFO {
    int handle;
    char* name;
    char* driver;
    char* dependencyNode;
    int dependencyCount;
    char** dependencies;
    int dependentCount;
    char** dependents;
    int activationState;
    int errorState;
    int paramState;
    int powerState;
} TLV_DEVICEINFO;

typedef struct TLV_DEVICELIST {
    int count;
    TLV_DEVICEINFO** devices;
} TLV_DEVICELIST;

typedef void (*TLV_DeviceCallback)(HController ctrl, HDevice device, void* user);
typedef void (*TLV_DeviceDependencyCallback)(HController ctrl, HDevice device, HDevice dependencyDevice,
                                             const char* text, void* user);
typedef void (*TLV_DeviceStateCallback)(HController ctrl, HDevice device, int oldState, int newState, void* user);

KOVLINK_API TLV_DRIVERLIST* GetDriverInfo(HController ctrl);
KOVLINK_API void DestroyDriverInfo(TLV_DRIVERLIST* list);
KOVLINK_API TLV_DEVICELIST* GetAllDeviceInfo(HController ctrl);
KOVLINK_API void DestroyDeviceInfo(TLV_DEVICELIST* list);
KOVLINK_API TLV_DEVICEINFO* GetDeviceInfo(HController ctrl, HDevice device);
KOVLINK_API void DestroySingleDeviceInfo(TLV_DEVICEINFO* info);
KOVLINK_API HDevice GetDevice(HController ctrl, const char* name);

KOVLINK_API int ActivateDevice(HController ctrl, HDevice device);
KOVLINK_API int ActivateDeviceByName(HController ctrl, const char* name);
KOVLINK_API int DeactivateDevice(HController ctrl, HDevice device);
KOVLINK_API int DeactivateDeviceByName(HController ctrl, const char* name);
KOVLINK_API int ResetDevice(HController ctrl, HDevice device);
KOVLINK_API int ResetDeviceByName(HController ctrl, const char* name);
KOVLINK_API int IsDeviceResettable(HController ctrl, HDevice device);
KOVLINK_API int IsDeviceResettableByName(HController ctrl, const char* name);
KOVLINK_API int SetManaged(HController ctrl, HDevice device);
KOVLINK_API int SetManagedByName(HController ctrl, const char* name);
KOVLINK_API int SetUnmanaged(HController ctrl, HDevice device);
KOVLINK_API int SetUnmanagedByName(HController ctrl, const char* name);
KOVLINK_API int IsManaged(HController ctrl, HDevice device, char* managed);
KOVLINK_API int IsManagedByName(HController ctrl, const char* name, char* managed);
KOVLINK_API int DeleteDevice(HController ctrl, HDevice device);
KOVLINK_API int DeleteDeviceByName(HController ctrl, const char* name);
KOVLINK_API int CreateDevice(HController ctrl, const char* driver, const char* device);
KOVLINK_API int CreatePenVar(HController ctrl, const char* driver, const char* variable);

KOVLINK_API int RegisterOnDeviceCreated(HController ctrl, TLV_DeviceCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceCreated(HController ctrl, TLV_DeviceCallback fn);
KOVLINK_API int RegisterOnDeviceDeleted(HController ctrl, TLV_DeviceCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceDeleted(HController ctrl, TLV_DeviceCallback fn);
KOVLINK_API int RegisterOnDeviceActivated(HController ctrl, TLV_DeviceCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceActivated(HController ctrl, TLV_DeviceCallback fn);
KOVLINK_API int RegisterOnDeviceDeactivated(HController ctrl, TLV_DeviceCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceDeactivated(HController ctrl, TLV_DeviceCallback fn);
KOVLINK_API int RegisterOnDeviceDependencyAdded(HController ctrl, TLV_DeviceDependencyCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceDependencyAdded(HController ctrl, TLV_DeviceDependencyCallback fn);
KOVLINK_API int RegisterOnDeviceDependencyRemoved(HController ctrl, TLV_DeviceDependencyCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceDependencyRemoved(HController ctrl, TLV_DeviceDependencyCallback fn);
KOVLINK_API int RegisterOnDeviceStateChanged(HController ctrl, TLV_DeviceStateCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceStateChanged(HController ctrl, TLV_DeviceStateCallback fn);
KOVLINK_API int RegisterOnDeviceErrorStateChanged(HController ctrl, TLV_DeviceStateCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceErrorStateChanged(HController ctrl, TLV_DeviceStateCallback fn);
KOVLINK_API int RegisterOnDeviceParamStateChanged(HController ctrl, TLV_DeviceStateCallback fn, void* user);
KOVLINK_API int UnregisterOnDeviceParamStateChanged(HController ctrl, TLV_DeviceStateCallback fn);
KOVLINK_API int RegisterOnDevicePowerStateChanged(HController ctrl, TLV_DeviceStateCallback fn, void* user);
KOVLINK_API int UnregisterOnDevicePowerStateChanged(HController ctrl, TLV_DeviceStateCallback fn);

#ifdef __cplusplus
}
#endif

#endif /* TLV_KOVLINK_API_KOVLINK_H */
