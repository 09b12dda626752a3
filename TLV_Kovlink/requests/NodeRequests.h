#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"
#include "TLV_Kovlink/model/NodeCallbacks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CNodeObject;

// Field mask asking for everything but the attribute groups.
constexpr uint32_t NODE_DESCRIPTION_ALL = 0xFFFF;

// "ND_Get" of one node or of a list of nodes; the answer's descriptions are
// decoded into the cached nodes.
class CLibraryRequestNDGet : public CLibraryRequestBase {
public:
    explicit CLibraryRequestNDGet(CNodeObject* node) : m_node(node) {}
    explicit CLibraryRequestNDGet(const std::vector<CNodeObject*>* nodes) : m_nodes(nodes) {}
    // One node: 0 whenever an answer came (the root is not asked), -7 without.
    // A list: 0, -12 when the controller refused a node, -15 for a malformed
    // answer, -7 without answer.
    int32_t execute() override;

private:
    int32_t executeOne();
    int32_t executeList();

    CNodeObject* m_node = nullptr;
    const std::vector<CNodeObject*>* m_nodes = nullptr;
};

// "ND_GetSubtrees": the descriptions of a subtree go into the controller's
// cache; an optional value callback is registered on every described node
// (and the path subscribed), an optional list receives the nodes.
class CLibraryRequestNDGetSubtrees : public CLibraryRequestBase {
public:
    CLibraryRequestNDGetSubtrees(std::string path, uint16_t depth, NodePlainFunction valueFunction = nullptr,
                                 std::vector<CNodeObject*>* nodes = nullptr)
        : m_path(std::move(path)), m_depth(depth), m_valueFunction(valueFunction), m_nodes(nodes) {}
    // 0, -7 without answer, -15 for a malformed answer.
    int32_t execute() override;
    // The mask asked for: 0xFFFF plus the attribute groups both sides speak.
    static uint32_t fieldMask(const CController* controller);

private:
    std::string m_path;
    uint16_t m_depth;
    NodePlainFunction m_valueFunction;
    std::vector<CNodeObject*>* m_nodes;
};

// "ND_GetSubtrees" for one level of names only.
class CLibraryRequestNDGetSubnodes : public CLibraryRequestBase {
public:
    explicit CLibraryRequestNDGetSubnodes(std::string path) : m_path(std::move(path)) {}
    // 0, or -15 without answer.
    int32_t execute() override;
    std::vector<std::string> names;

private:
    std::string m_path;
};

// "ND_New": creates a node on the controller.
class CLibraryRequestCreateNode : public CLibraryRequestBase {
public:
    CLibraryRequestCreateNode(std::string path, std::string typeText, int32_t size, bool noWait)
        : m_path(std::move(path)), m_typeText(std::move(typeText)), m_size(size), m_noWait(noWait) {}
    // 0 (at once when not waiting), -7 without answer, -15 refused.
    int32_t execute() override;
    std::string createdName;

private:
    std::string m_path;
    std::string m_typeText;
    int32_t m_size;
    bool m_noWait;
};

// "ND_IncNotify": subscribes one node, once.
class CLibraryRequestNDIncNotify : public CLibraryRequestBase {
public:
    explicit CLibraryRequestNDIncNotify(CNodeObject* node) : m_node(node) {}
    int32_t execute() override;

private:
    CNodeObject* m_node;
};

// "ND_IncNotifyTree": subscribes a subtree.
class CLibraryRequestIncNotifyTree : public CLibraryRequestBase {
public:
    explicit CLibraryRequestIncNotifyTree(std::string path) : m_path(std::move(path)) {}
    int32_t execute() override;

private:
    std::string m_path;
};

// "ND_DecNotifyTree": ends the subscriptions of subtrees.
class CLibraryRequestDecNotifyTree : public CLibraryRequestBase {
public:
    explicit CLibraryRequestDecNotifyTree(std::vector<std::string> paths) : m_paths(std::move(paths)) {}
    // 0 without sending for an empty list.
    int32_t execute() override;

private:
    std::vector<std::string> m_paths;
};

// "ND_OpPerms": fills the controller's operation permissions.
class CLibraryRequestNDOpPerms : public CLibraryRequestBase {
public:
    // 0, -7 without answer, -15 refused or malformed (groups before stay stored).
    int32_t execute() override;
};

// "ND_Del": deletes a node on the controller, optionally inside the job bracket.
class CLibraryRequestNDDel : public CLibraryRequestBase {
public:
    CLibraryRequestNDDel(std::string path, bool bracket) : m_path(std::move(path)), m_bracket(bracket) {}
    // 0 on ACK, -7 without answer, -15 otherwise; a failed bracket request's result.
    int32_t execute() override;

private:
    std::string m_path;
    bool m_bracket;
};

// "ND_Rename": gives the node of that id a new last name.
class CLibraryRequestNDRename : public CLibraryRequestBase {
public:
    CLibraryRequestNDRename(int64_t nodeId, std::string newName, bool bracket)
        : m_nodeId(nodeId), m_newName(std::move(newName)), m_bracket(bracket) {}
    // 0 when the first answer item is no NAK; -15 for a NAK, no item or no answer.
    int32_t execute() override;

private:
    int64_t m_nodeId;
    std::string m_newName;
    bool m_bracket;
};

// "ND_CreateEmptySet": sent without waiting, registered; 0.
class CLibraryRequestCreateEmptySet : public CLibraryRequestBase {
public:
    explicit CLibraryRequestCreateEmptySet(std::string path) : m_path(std::move(path)) {}
    int32_t execute() override;

private:
    std::string m_path;
};

// "DrvCreatePenVar": two texts, sent without waiting; 0.
class CLibraryRequestDrvCreatePenVar : public CLibraryRequestBase {
public:
    CLibraryRequestDrvCreatePenVar(std::string first, std::string second)
        : m_first(std::move(first)), m_second(std::move(second)) {}
    int32_t execute() override;

private:
    std::string m_first;
    std::string m_second;
};

// Helpers running one request on a controller.
int32_t readNode(CController* controller, CNodeObject* node);
int32_t getSubtrees(CController* controller, const std::string& path, uint16_t depth,
                    NodePlainFunction valueFunction = nullptr, std::vector<CNodeObject*>* nodes = nullptr);
int32_t incNotifyTree(CController* controller, const std::string& path);
int32_t decNotifyTree(CController* controller, const std::vector<std::string>& paths);
int32_t requestOperationPermissions(CController* controller);
int32_t createNodeRequest(CController* controller, const std::string& path, const std::string& typeText,
                          int32_t size, bool noWait, std::string* createdName);

} // namespace TLV_Kovlink
