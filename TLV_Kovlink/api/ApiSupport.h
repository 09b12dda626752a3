#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TLV_Kovlink {

class CController;
class CNodeObject;
class CControllerListenerManager;

namespace Api {

// The controller of a handle, held for the length of the call: a controller
// removed by another thread meanwhile is destroyed only when the call lets go.
std::shared_ptr<CController> findController(HController handle);

// A node of a controller, reached by handles. The controller and the node are
// held for the length of the call: a node deleted meanwhile on the dispatcher
// thread is only marked removed (later calls answer -15) and is destroyed when
// the call lets go. `result` is 0, or the failure the caller returns: -15 for
// an unknown controller or node.
struct CNodeAccess {
    std::shared_ptr<CController> controller;
    // Declared after the controller: let go first, while the controller lives.
    std::shared_ptr<CNodeObject> heldNode;
    CNodeObject* node = nullptr;
    int32_t result = -15;
};
CNodeAccess accessNode(HController controllerHandle, HNodeObject nodeHandle);
// The node of a full path in the controller's node cache (none when the cache
// is not enabled and filled, or no cached node has the path).
CNodeAccess accessCachedNode(HController controllerHandle, const char* path);

// The node object of a full path (none: the root), found or created in the
// controller's maps without any request.
CNodeAccess findOrCreateNode(HController controllerHandle, const char* path);
// The node object of a full path that is in the controller's maps; creates nothing.
CNodeAccess findNodeByPath(HController controllerHandle, const char* path);
// As the applications look nodes up: with the node cache only from the cache,
// without it found or created; no path gives the root.
CNodeAccess lookUpNode(HController controllerHandle, const char* path);

CControllerListenerManager& controllerListeners(CController& controller);

// Whether the controller's node cache is enabled and filled.
bool isNodeCacheEnabled(CController& controller);

// Every exported function runs its body through one of these, so that no
// exception crosses the C boundary; a throwing body gives `failure`.
template <class Result, class Body>
Result guarded(Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void guardedVoid(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

// The body of a node function: the controller's and the node's failure, or
// what the body returns with the node; an exception gives -15.
template <class Body>
int32_t onNode(HController controllerHandle, HNodeObject nodeHandle, Body&& body) noexcept
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        CNodeAccess access = accessNode(controllerHandle, nodeHandle);
        if (access.result != 0)
            return access.result;
        return body(*access.node, *access.controller);
    });
}

// The decimal-comma handling of REAL texts: every comma becomes a dot while
// the conversion is on; when it is off, a text with a comma is left as it is
// and a warning goes to the standard error stream.
void handleDecimalComma(std::string& text);

// A malloc'ed copy of the text (the caller frees it with free), or none when
// memory runs out.
char* duplicateText(const std::string& text);

// Writes the text as the whole file, replacing an earlier one only once the
// new one is complete: 0, or -15 with errno set to the cause when it cannot
// be written (the earlier file then stays as it was).
int32_t writeFile(const char* file, const std::string& text);
// The end of a save call: the dump's own failure with errno cleared, or the
// dumped text written as above.
int32_t writeDump(int32_t dumpResult, const char* file, const std::string& text);

// Two-call texts: copies text and NUL when `length` is above the text length
// (0); -3 otherwise, leaving the buffer unchanged.
int32_t copyTextOut(const std::string& text, char* buffer, int32_t length);

// Library-wide settings of the interface. Each is safe to read and change from
// any thread.
bool isDecimalCommaConversionOn();
void switchDecimalCommaConversionOff();

// The cached job-name list text, released by every DeinitKovlink.
void setCachedJobNames(char* text);
void releaseCachedJobNames();

} // namespace Api
} // namespace TLV_Kovlink
