/*
 * Defines the callback records for node and controller events, which pair C function pointers with
 * the user data kept in their base class. An event runs a record through call(), which picks the
 * form that is set and adds the user data where that form takes it. Where a record has two forms
 * the plain one comes first, and a record without a function does nothing. Handles, indices and
 * paths arrive as arguments, so call() leaves the record unchanged.
 */
#pragma once

#include "TLV_Kovlink/model/CallbackBase.h"

#include <cstdint>

namespace TLV_Kovlink {

// Declared only: the records store a pointer and never look inside, so this header does not need
// the controller's definition.
class CController;

// Function forms of the node and controller callbacks (controller handle first,
// user data last).
using NodePlainFunction = void (*)(int32_t controller, int32_t node);
using NodeUserFunction = void (*)(int32_t controller, int32_t node, void* userData);
using NodeModifiedFunction = void (*)(int32_t controller, int32_t node, void* userData, int32_t reserved);
using NodeMovedFunction = void (*)(int32_t controller, int32_t node, int32_t oldParent, int32_t newParent,
                                   void* userData);
using NodeMovedExtFunction = void (*)(int32_t controller, int32_t node, int32_t oldParent, int32_t newParent,
                                      int32_t oldIndex, int32_t newIndex, void* userData);
using NodeCreatedFunction = void (*)(int32_t controller, const char* path);
using NodeCreatedExtFunction = void (*)(int32_t controller, const char* path, void* userData);
using RequestFramingFunction = void (*)(int32_t controller, void* userData);
using PlcChangedFunction = void (*)(int32_t controller, int32_t value, int32_t reserved);
using PlcChangedExtFunction = void (*)(int32_t controller, int32_t value, int32_t reserved, void* userData);

// A callback that concerns nodes of one controller; the node id is the
// controller's 64-bit id of the node it refers to (0 when none).
class CNodeChangeBase : public CCallbackBase {
public:
    void setNodeId(int64_t id) { m_nodeId = id; }
    int64_t getNodeId() const { return m_nodeId; }
    void setController(CController* controller) { m_controller = controller; }
    CController* getController() const { return m_controller; }

private:
    // Not owned and not deleted here; null until setController is called.
    CController* m_controller = nullptr;
    int64_t m_nodeId = 0;
};

// The families called with (controller, node) or (controller, node, user data);
// exactly one of the two functions is set.
class CNodeFunctionCallback : public CNodeChangeBase {
public:
    NodePlainFunction plain = nullptr;
    NodeUserFunction withUserData = nullptr;

    // False for a new record, whose call() would do nothing.
    bool hasFunction() const { return plain || withUserData; }
    void call(int32_t controller, int32_t node) const
    {
        if (plain)
            plain(controller, node);
        else if (withUserData)
            withUserData(controller, node, getUserData());
    }
};

// These add no members. Being distinct types, they can be kept in separate typed lists while
// sharing one call().
class CValueChangeCallback : public CNodeFunctionCallback {};
class CFlagsChangeCallback : public CNodeFunctionCallback {};
class CNameChangeCallback : public CNodeFunctionCallback {};
class CNodeDeletedCallback : public CNodeFunctionCallback {};
// Called with (controller, node, user data).
class CNodeWillBeDeletedCallback : public CNodeFunctionCallback {};

class CNodeModifiedCallback : public CNodeChangeBase {
public:
    NodeModifiedFunction function = nullptr;
    void call(int32_t controller, int32_t node) const
    {
        // The user data comes third here, followed by a fixed 0, unlike the other forms, which
        // take the user data last.
        if (function)
            function(controller, node, getUserData(), 0);
    }
};

class CNodeMovedCallback : public CNodeChangeBase {
public:
    // Both forms receive the user data; the old and new index reach only the extended one.
    NodeMovedFunction plain = nullptr;
    NodeMovedExtFunction extended = nullptr;
    void call(int32_t controller, int32_t node, int32_t oldParent, int32_t newParent, int32_t oldIndex,
              int32_t newIndex) const
    {
        if (plain)
            plain(controller, node, oldParent, newParent, getUserData());
        else if (extended)
            extended(controller, node, oldParent, newParent, oldIndex, newIndex, getUserData());
    }
};

class CNodeCreatedCallback : public CNodeChangeBase {
public:
    // These forms name the node by its path, not by a handle. The pointer is passed on without a
    // copy, so the caller must keep the text alive during the call.
    NodeCreatedFunction plain = nullptr;
    NodeCreatedExtFunction withUserData = nullptr;
    void call(int32_t controller, const char* path) const
    {
        if (plain)
            plain(controller, path);
        else if (withUserData)
            withUserData(controller, path, getUserData());
    }
};

// Start and end of one NodeCreated or NodeDeleted notification.
class CRequestFramingCallback : public CNodeChangeBase {
public:
    RequestFramingFunction function = nullptr;
    void call(int32_t controller) const
    {
        if (function)
            function(controller, getUserData());
    }
};
class CStartOfNodeCreatedCallback : public CRequestFramingCallback {};
class CEndOfNodeCreatedCallback : public CRequestFramingCallback {};
class CStartOfNodeDeletedCallback : public CRequestFramingCallback {};
class CEndOfNodeDeletedCallback : public CRequestFramingCallback {};

class CPLCChangeCallback : public CCallbackBase {
public:
    // Kept here because the record derives directly from the callback base and has no node id. Not
    // owned.
    CController* controller = nullptr;
    PlcChangedFunction plain = nullptr;
    PlcChangedExtFunction withUserData = nullptr;
    void call(int32_t controllerHandle, int32_t word1, int32_t word2) const
    {
        // The two words are passed on unchanged as the function's value and reserved arguments.
        if (plain)
            plain(controllerHandle, word1, word2);
        else if (withUserData)
            withUserData(controllerHandle, word1, word2, getUserData());
    }
};

} // namespace TLV_Kovlink
