#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

class CNodeObject;

// "JobSelect": selects (or deselects) the job of that path.
class CLibraryRequestJobSelect : public CLibraryRequestBase {
public:
    CLibraryRequestJobSelect(std::string path, bool select) : path(std::move(path)), select(select) {}
    int32_t execute() override;
    std::string path;
    bool select;
};

// The marking commands go out without waiting. 0 once sent, -1 when the
// connection is lost: a command that never reached the laser must not look done.
class CLibraryRequestJobStart : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override;
};

class CLibraryRequestJobStop : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override;
};

class CLibraryRequestJobAbort : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override;
};

// The bracket around structural changes of job trees.
class CLibraryRequestJobBeginModification : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

class CLibraryRequestJobEndModification : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

// "JobClearAll" inside the bracket; the bracket is closed also after a refusal.
class CLibraryRequestJobClearAll : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override;
};

// "JobMoveSubtree": 0 for an answer, -15 for a NAK or none.
class CLibraryRequestJobMoveSubtree : public CLibraryRequestBase {
public:
    CLibraryRequestJobMoveSubtree(std::string path, std::string newParentPath, int32_t position, bool bracket)
        : path(std::move(path)), newParentPath(std::move(newParentPath)), position(position), bracket(bracket)
    {
    }
    int32_t execute() override;
    std::string path;
    std::string newParentPath;
    int32_t position;
    bool bracket;
};

// "JobTransform" of a list of controller node ids: the ids, the mode text and
// the values. 0 for an answer, -15 for a NAK or none.
class CLibraryRequestJobTransformBase : public CLibraryRequestBase {
public:
    int32_t execute() override;
    // Whether nodeIds is to name no entry that lies below another entry
    // (see jobTransformNodeIds).
    bool withoutNestedEntries() const { return m_withoutNestedEntries; }
    std::vector<int64_t> nodeIds;

protected:
    CLibraryRequestJobTransformBase(const char* mode, std::vector<float> values, bool withoutNestedEntries = false)
        : m_mode(mode), m_values(std::move(values)), m_withoutNestedEntries(withoutNestedEntries)
    {
    }

private:
    const char* m_mode;
    std::vector<float> m_values;
    bool m_withoutNestedEntries;
};

// The controller moves a node with its parent, so an offset names no node
// below another one it names.
class CLibraryRequestJobOffset : public CLibraryRequestJobTransformBase {
public:
    CLibraryRequestJobOffset(float x, float y) : CLibraryRequestJobTransformBase("Offset", {x, y}, true) {}
};

class CLibraryRequestJobRotate : public CLibraryRequestJobTransformBase {
public:
    CLibraryRequestJobRotate(float centreX, float centreY, float angle)
        : CLibraryRequestJobTransformBase("Rotate", {centreX, centreY, angle})
    {
    }
};

class CLibraryRequestJobScale : public CLibraryRequestJobTransformBase {
public:
    CLibraryRequestJobScale(float x1, float y1, float x2, float y2)
        : CLibraryRequestJobTransformBase("Scale", {x1, y1, x2, y2})
    {
    }
};

class CLibraryRequestJobTransform : public CLibraryRequestJobTransformBase {
public:
    explicit CLibraryRequestJobTransform(const float (&matrix)[6])
        : CLibraryRequestJobTransformBase("Matrix", std::vector<float>(matrix, matrix + 6))
    {
    }
};

// The ids a transform names: the job node's, then each collection entry's in
// order. Without nested entries, an entry is left out when it repeats another
// or lies below another (an offset would otherwise move it twice).
std::vector<int64_t> jobTransformNodeIds(const CNodeObject* jobNode, const std::vector<const CNodeObject*>& nodes,
                                         bool withoutNestedEntries);

// "JobNodeTypeList": category 0 enters the listed type names, the others mark
// known types. -15 without answer.
class CLibraryRequestJobNodeTypeList : public CLibraryRequestBase {
public:
    explicit CLibraryRequestJobNodeTypeList(int32_t category) : category(category) {}
    int32_t execute() override;
    int32_t category;
};

// "CheckJobDeps" after a job was loaded: -15 for a NAK or no answer.
class CLibraryRequestCheckJobDeps : public CLibraryRequestBase {
public:
    CLibraryRequestCheckJobDeps(bool check, std::string path, std::string folder)
        : check(check), path(std::move(path)), folder(std::move(folder))
    {
    }
    int32_t execute() override;
    bool check;
    std::string path;
    std::string folder;
};

// "BeginSpecialJob": an INT64 answer names the special job's node.
class CLibraryRequestBeginSpecialJob : public CLibraryRequestBase {
public:
    CLibraryRequestBeginSpecialJob(std::string name, bool flag) : name(std::move(name)), flag(flag) {}
    int32_t execute() override;
    std::string name;
    bool flag;
    int64_t nodeId = -1;
};

class CLibraryRequestEndSpecialJob : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

// "TeachInSetCurrent" of a node path.
class CLibraryRequestTeachInSetCurrent : public CLibraryRequestBase {
public:
    explicit CLibraryRequestTeachInSetCurrent(std::string path) : path(std::move(path)) {}
    int32_t execute() override;
    std::string path;
};

// "JobGetLines": the lines of a job node, streamed in pieces to the
// controller's job-lines callbacks. 0, -7 when the stream does not come or
// breaks off, -8 for a number instead of lines, -15 for a NAK (reported as an
// empty piece first).
class CLibraryRequestJobGetLines : public CLibraryRequestBase {
public:
    CLibraryRequestJobGetLines(std::string path, int64_t nodeId, int32_t nodeHandle, bool flag, int32_t userValue)
        : path(std::move(path)), nodeId(nodeId), nodeHandle(nodeHandle), flag(flag), userValue(userValue)
    {
    }
    int32_t execute() override;
    std::string path;
    int64_t nodeId;
    int32_t nodeHandle;
    bool flag;
    int32_t userValue;
};

// "JobGetLinesAbort" of every running line request; nothing when none runs. 0.
class CLibraryRequestJobGetLinesAbort : public CLibraryRequestBase {
public:
    int32_t execute() override;
};

// The ids of the running line requests (all controllers).
std::vector<int32_t> activeLineRequests();

int32_t jobBeginModification(CController* controller);
int32_t jobEndModification(CController* controller);
int32_t jobClearAll(CController* controller);
int32_t requestJobNodeTypeList(CController* controller, int32_t category);
int32_t selectNodeByPath(CController* controller, const std::string& path, bool select);
// -15 when the node is none.
int32_t selectNode(CController* controller, const CNodeObject* node, bool select);

} // namespace TLV_Kovlink
