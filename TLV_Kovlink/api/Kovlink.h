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

#ifdef __cplusplus
}
#endif

#endif /* TLV_KOVLINK_API_KOVLINK_H */
