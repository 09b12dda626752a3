/*
 * Keeps a controller's nodes as a tree in memory and lets a client read and change them through
 * named commands. A handler registered by installNodeTreeCommands casts the request's tags, calls
 * the tree, and describeNode turns nodes back into tags for the answer; the notify methods send
 * requests the other way. Nodes are addressed by dotted path or by id, and the path is worked out
 * from the parents at each use. One recursive mutex guards the tree, so raw node pointers from the
 * lookups must not outlive the lock. Most load methods add to a tree that already has "usr", which
 * loadFixture creates.
 */
#include "QorSim/NodeTree.h"

#include "QorSim/NodeFields.h"

#include <algorithm>
#include <chrono>
#include <tuple>

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

// "usr.job.J0" gives {"usr.job", "J0"}. A path without a dot gets an empty parent, which find
// takes as the root, and a path ending in a dot gets an empty last name.
std::pair<std::string, std::string> splitLast(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

} // namespace

// The size test comes first because the subtraction would wrap round for a tail longer than the
// path. This is a plain text match that ignores the dots: "usr.myjob" ends with "job" too.
bool pathEndsWith(const std::string& path, const std::string& tail)
{
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

// The kind decides which member holds the value: both integer kinds and Boolean share "integer",
// both real kinds share "real". Kind::None gives a null pointer, so describeNode tests the kind
// before it asks for a tag.
std::unique_ptr<TAGOBJECT> CSimValue::toTag() const
{
    switch (kind) {
    case Kind::Int32: return std::make_unique<TOBJ_INT32>(int32_t(integer));
    case Kind::Int64: return std::make_unique<TOBJ_INT64>(integer);
    case Kind::Real32: return std::make_unique<TOBJ_REAL32>(float(real));
    case Kind::Real64: return std::make_unique<TOBJ_REAL64>(real);
    case Kind::Boolean: return std::make_unique<TOBJ_BOOLEAN>(integer != 0);
    case Kind::String: return std::make_unique<TOBJ_STRING>(text);
    case Kind::Bin: return TOBJ_BIN::fromBytes(bytes.data(), bytes.size());
    case Kind::None: break;
    }
    return nullptr;
}

// Built by recursion up to the root, which adds nothing, so top nodes have no leading dot. An
// unnamed set still adds its dot: below "usr.job.JobA" it is "usr.job.JobA.", and its child
// "Script" is "usr.job.JobA..Script".
std::string CSimNode::path() const
{
    if (!parent)
        return std::string();
    const std::string above = parent->path();
    return above.empty() ? name : above + "." + name;
}

// The position is searched by address and not stored, so inserting or removing siblings leaves
// nothing to update. The cost grows with the number of siblings.
int CSimNode::index() const
{
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return int(i);
    return -1;
}

// The root is a nameless set without a parent. The missing parent is what remove, rename and move
// test to refuse it.
CNodeTree::CNodeTree() : m_root(std::make_unique<CSimNode>())
{
    m_root->typeText = "VAR:SET";
    m_root->id = 0;
}

// Takes no lock: the caller must hold m_mutex for as long as it uses the pointer. Each part
// between dots is matched exactly, case included, against the children of the node reached so far.
// "usr.job.JobA..Script" has the parts "usr", "job", "JobA", "" and "Script", where the empty part
// matches the unnamed set.
CSimNode* CNodeTree::find(const std::string& path) const
{
    CSimNode* node = m_root.get();
    // The empty path means the root. Without this exit it would be split into one empty part and
    // looked up as an unnamed child of the root.
    if (path.empty())
        return node;
    size_t begin = 0;
    while (node) {
        const size_t dot = path.find('.', begin);
        const std::string part = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        CSimNode* next = nullptr;
        for (const auto& child : node->children)
            if (child->name == part) {
                next = child.get();
                break;
            }
        node = next;
        if (dot == std::string::npos)
            break;
        // After a trailing dot this equals the path's length. substr allows that and returns an
        // empty part, which is how "usr.job.JobA." reaches the unnamed set.
        begin = dot + 1;
    }
    return node;
}

// Walks the tree with its own stack instead of recursion and, like find, leaves the locking to the
// caller. Later children are visited first, which does not matter as long as ids are unique. An
// unknown id costs a walk over the entire tree.
CSimNode* CNodeTree::findById(int64_t id) const
{
    std::vector<CSimNode*> stack{m_root.get()};
    while (!stack.empty()) {
        CSimNode* node = stack.back();
        stack.pop_back();
        if (node->id == id)
            return node;
        for (const auto& child : node->children)
            stack.push_back(child.get());
    }
    return nullptr;
}

// Refuses the empty name, so that a client's "ND_New" with a path ending in a dot cannot make an
// unnamed set. Code that wants such a set calls addNode.
int64_t CNodeTree::add(const std::string& parentPath, const std::string& name, const std::string& typeText,
                       CSimValue value, int index)
{
    if (name.empty())
        return -1;
    return addNode(parentPath, name, typeText, std::move(value), index);
}

// Returns the new node's id, or -1 when the parent is unknown, is no container or already has a
// child of that name. A refused call leaves the existing child as it was, so the fixtures may add
// the same node again without resetting its value.
int64_t CNodeTree::addNode(const std::string& parentPath, const std::string& name, const std::string& typeText,
                           CSimValue value, int index)
{
    // The mutex is recursive because the fixtures hold it while they call add, find and setValue,
    // which lock again or rely on it. Held over a whole fixture, it keeps other threads from
    // seeing a half-built one.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* parent = find(parentPath);
    if (!parent || !parent->isContainer())
        return -1;
    for (const auto& child : parent->children)
        if (child->name == name)
            return -1;
    auto node = std::make_unique<CSimNode>();
    node->name = name;
    node->typeText = typeText;
    // The counter is not turned back when a node is removed, so an id a client still remembers
    // does not come to mean a newer node.
    node->id = m_nextId++;
    node->value = std::move(value);
    node->parent = parent;
    // Read before the insertion below, since "node" is null once it has been moved into the
    // vector.
    const int64_t id = node->id;
    auto& children = parent->children;
    // A negative index or one past the end appends. With three children, index 1 inserts before
    // the second, while 3, 7 and -1 all append. The sign is tested before the conversion to
    // size_t, which would turn -1 into a huge number.
    const size_t at = index < 0 || size_t(index) > children.size() ? children.size() : size_t(index);
    children.insert(children.begin() + long(at), std::move(node));
    return id;
}

// Makes the missing sets on the way, but "usr" itself must exist; without it each add is refused
// and nothing changes. Names already there are skipped, so the call can be repeated with a longer
// list.
void CNodeTree::addControllerFonts(const std::vector<std::string>& names)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr.data"))
        add("usr", "data", "VAR:SET");
    if (!find("usr.data.fonts"))
        add("usr.data", "fonts", "VAR:SET");
    for (const std::string& name : names)
        add("usr.data.fonts", name, "VAR:BIN");
}

// Gives paths such as "usr.pens.default.Laser0" and "usr.pens.bitmap.Scanner0", four device sets
// in all. "usr" must exist.
void CNodeTree::addSpecialPens()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr.pens"))
        add("usr", "pens", "VAR:SET");
    for (const char* pen : {"default", "bitmap"}) {
        add("usr.pens", pen, "VAR:SET");
        for (const char* device : {"Laser0", "Scanner0"})
            add(std::string("usr.pens.") + pen, device, "VAR:SET");
    }
}

// Adds to whatever tree is there: the nodes below "Pen0" and "J0" are made when those exist, so
// the fixture also fits trees from which another fixture has removed the jobs. "dbg.Repeat" is a
// job node outside "usr.job".
void CNodeTree::loadFolderFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const auto ensure = [this](const std::string& parent, const std::string& name, const std::string& type) {
        if (!find(parent + "." + name))
            add(parent, name, type);
    };
    ensure("usr", "data", "VAR:SET");
    for (const char* folder : {"hpgl", "bitmap", "fonts"})
        ensure("usr.data", folder, "VAR:SET");
    ensure("usr.data.hpgl", "Logo", "VAR:SET");
    if (find("usr.pens.Pen0"))
        ensure("usr.pens.Pen0", "Section", "VAR:SET");
    if (find("usr.job.J0"))
        ensure("usr.job.J0", "Repeat", "JOB:RepeatXY");
    ensure("dbg", "Repeat", "JOB:RepeatXY");
}

// Deletes the node with everything below it, as each node owns its children. Subscriptions that
// name the path stay recorded. Returns false for an unknown path and for the root.
bool CNodeTree::remove(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(path);
    if (!node || !node->parent)
        return false;
    auto& siblings = node->parent->children;
    // This destroys the node, so "node" and any pointer into its subtree are dangling from here
    // on. index() has been evaluated before the erase begins.
    siblings.erase(siblings.begin() + node->index());
    return true;
}

// Id, position and children stay. The paths of all descendants change with it, because path()
// reads the names anew each time; anyone who needs the old path must ask for it before.
bool CNodeTree::rename(int64_t id, const std::string& newName)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = findById(id);
    if (!node || !node->parent)
        return false;
    node->name = newName;
    return true;
}

// Changes parent, name and position in one step and keeps the id and the subtree. The index counts
// the children without the moved node: with A, B and C, moving A to index 1 of the same parent
// gives B, A, C.
bool CNodeTree::move(const std::string& oldPath, const std::string& newPath, int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(oldPath);
    // A new path without a dot leaves the parent empty, so the node moves directly below the root.
    const auto target = splitLast(newPath);
    CSimNode* newParent = find(target.first);
    if (!node || !node->parent || !newParent || !newParent->isContainer())
        return false;
    // Not below itself: the subtree would own itself and leave the tree.
    for (const CSimNode* ancestor = newParent; ancestor; ancestor = ancestor->parent)
        if (ancestor == node)
            return false;
    // All checks are done by now, so a refused move has changed nothing.
    auto& siblings = node->parent->children;
    // Moving the pointer out leaves a null in the old slot. The next line must drop it before
    // anything else walks these children, since find and the describe methods use each child
    // unchecked.
    std::unique_ptr<CSimNode> taken = std::move(siblings[size_t(node->index())]);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), nullptr), siblings.end());
    taken->name = target.second;
    taken->parent = newParent;
    auto& children = newParent->children;
    // The size is taken after the removal, which matters when old and new parent are the same:
    // with three children, index 3 now lies past the remaining two and appends.
    const size_t at = index < 0 || size_t(index) > children.size() ? children.size() : size_t(index);
    children.insert(children.begin() + long(at), std::move(taken));
    return true;
}

// Stores the value as given. Neither the node's type text nor its range or flags are looked at, so
// a caller that has to respect them must check first; this also lets fixtures fill write-protected
// nodes.
bool CNodeTree::setValue(const std::string& path, CSimValue value)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(path);
    if (!node)
        return false;
    node->value = std::move(value);
    return true;
}

// Limits are 32-bit floats for nodes of every type, so the range of a REAL64 or INT64 node is
// rounded to float precision. The current value is not compared or clamped.
bool CNodeTree::setRange(const std::string& path, float minimum, float maximum)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(path);
    if (!node)
        return false;
    node->minimum = minimum;
    node->maximum = maximum;
    return true;
}

bool CNodeTree::setUnit(const std::string& path, const std::string& unit)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(path);
    if (!node)
        return false;
    node->unit = unit;
    return true;
}

// All entries go into one string, separated by "\\r" as in "a\\rb\\rc". describeNode sends them
// for nodes of type "VAR:SELECT"; on another type they are kept but not sent.
bool CNodeTree::setSelectEntries(const std::string& path, const std::string& entries)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(path);
    if (!node)
        return false;
    node->selectText = entries;
    return true;
}

// Copies everything under one lock, so the fields belong together even while another thread
// writes. "fields" stays untouched when the path is unknown.
bool CNodeTree::nodeFields(const std::string& path, CFields& fields) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = find(path);
    if (!node)
        return false;
    // The values are passed by position, so their order has to follow CFields.
    fields = CFields{node->typeText, node->flags,   node->value,     node->unit,
                     node->minimum,  node->maximum, node->selectText};
    return true;
}

// Replaces the whole flag word. To add one flag, the caller must pass the present ones as well.
// Nothing is sent to the client; notifyFlags does both.
bool CNodeTree::setFlags(const std::string& path, uint32_t flags)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CSimNode* node = find(path);
    if (!node)
        return false;
    node->flags = flags;
    return true;
}

// The empty path counts as existing, since it names the root.
bool CNodeTree::exists(const std::string& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return find(path) != nullptr;
}

int64_t CNodeTree::idOf(const std::string& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = find(path);
    return node ? node->id : -1;
}

// The empty text stands for an unknown id and for the root alike.
std::string CNodeTree::pathOf(int64_t id) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = findById(id);
    return node ? node->path() : std::string();
}

bool CNodeTree::nodeInfo(const std::string& path, std::string& typeText, CSimValue& value) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = find(path);
    if (!node)
        return false;
    typeText = node->typeText;
    value = node->value;
    return true;
}

// Unlike the other lookups by path, this one refuses the empty path instead of reading the root's
// flags.
bool CNodeTree::nodeFlags(const std::string& path, uint32_t& flags) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = path.empty() ? nullptr : find(path);
    if (!node)
        return false;
    flags = node->flags;
    return true;
}

// Counts the node it is given as well as everything below, which is why nodeCount subtracts one
// for the root. The caller holds the lock.
void CNodeTree::countNodes(const CSimNode& node, size_t& count) const
{
    ++count;
    for (const auto& child : node.children)
        countNodes(*child, count);
}

size_t CNodeTree::nodeCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    size_t count = 0;
    countNodes(*m_root, count);
    return count - 1; // without the root
}

// Returns copies, so a caller may remove the children while it goes through the names, as
// loadControllerFixture does. An unknown path and a node without children both give an empty list.
std::vector<std::string> CNodeTree::childNames(const std::string& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    std::vector<std::string> names;
    if (const CSimNode* node = find(path))
        for (const auto& child : node->children)
            names.push_back(child->name);
    return names;
}

// Writes the mask first and then one tag per bit set in it, in the fixed order below. The reader
// has just the mask to tell which tags follow, so a field left out must lose its bit too. Asked
// for name and value of a plain set, it sends a mask with the name bit alone, followed by the
// name.
void CNodeTree::describeNode(const CSimNode& node, uint32_t mask, TAGOBJECT& out, int index) const
{
    // Only the fields this node has.
    uint32_t sent = mask & (FIELD_NAME | FIELD_TYPE | FIELD_FLAGS | FIELD_UNIT | FIELD_MINIMUM | FIELD_MAXIMUM |
                            FIELD_NODE_ID | FIELD_INDEX);
    if (node.value.kind != CSimValue::Kind::None)
        sent |= mask & FIELD_VALUE;
    if (node.typeText == "VAR:SELECT")
        sent |= mask & FIELD_SELECT;
    out.addChild<TOBJ_UINT32>(sent);
    // The name field carries the full path, not the node's own name.
    if (sent & FIELD_NAME)
        out.addChild<TOBJ_NAME>(node.path());
    if (sent & FIELD_TYPE)
        out.addChild<TOBJ_NAME>(node.typeText);
    if (sent & FIELD_FLAGS)
        out.addChild<TOBJ_UINT32>(node.flags);
    // The bit is set for nodes that have a value, so toTag does not return null here.
    if (sent & FIELD_VALUE)
        out.addChild(node.value.toTag());
    if (sent & FIELD_UNIT)
        out.addChild<TOBJ_NAME>(node.unit);
    if (sent & FIELD_MINIMUM)
        out.addChild<TOBJ_REAL32>(node.minimum);
    if (sent & FIELD_MAXIMUM)
        out.addChild<TOBJ_REAL32>(node.maximum);
    if (sent & FIELD_SELECT)
        out.addChild<TOBJ_STRING>(node.selectText);
    if (sent & FIELD_NODE_ID)
        out.addChild<TOBJ_INT64>(node.id);
    // describeChildren passes the position it already knows. Searching it with index() for every
    // child would make a long list cost the square of its length.
    if (sent & FIELD_INDEX)
        out.addChild<TOBJ_UINT16>(uint16_t(index >= 0 ? index : node.index()));
}

// Writes each child directly followed by its own descendants, all into one flat list, and leaves
// out the starting node. Depth 1 gives the children; depth 2 below "usr" gives "usr.job",
// "usr.job.J0", "usr.job.J1", "usr.pens" and so on.
void CNodeTree::describeChildren(const CSimNode& node, uint32_t mask, int depth, TAGOBJECT& out) const
{
    if (depth <= 0)
        return;
    for (size_t i = 0; i < node.children.size(); ++i) {
        describeNode(*node.children[i], mask, out, int(i));
        describeChildren(*node.children[i], mask, depth - 1, out);
    }
}

// On an unknown path "out" gets no tag at all, so the caller can put a NAK in that place.
bool CNodeTree::describe(const std::string& path, uint32_t mask, TAGOBJECT& out) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = find(path);
    if (!node)
        return false;
    describeNode(*node, mask, out);
    return true;
}

// Depth 0, or a node without children, succeeds with nothing written; false means that the path is
// unknown.
bool CNodeTree::describeSubtree(const std::string& path, uint32_t mask, int depth, TAGOBJECT& out) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* node = find(path);
    if (!node)
        return false;
    describeChildren(*node, mask, depth, out);
    return true;
}

// Just records the path, without looking it up, so a client may subscribe to a node that is
// created later. The notify methods below send whether or not a path is recorded here.
void CNodeTree::subscribeTree(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_subscribedTrees.insert(path);
}

void CNodeTree::unsubscribeTree(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const auto found = m_subscribedTrees.find(path);
    // Erasing through the iterator takes out a single entry, where erasing by key would drop every
    // equal one. The test is needed because erase must not be given end().
    if (found != m_subscribedTrees.end())
        m_subscribedTrees.erase(found);
}

// Holds paths and ids side by side, ids as decimal text. Entries stay in the order of arrival and
// repeated ones are kept, so the list shows each request that came in.
void CNodeTree::subscribeNode(const std::string& pathOrId)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_subscribedNodes.push_back(pathOrId);
}

std::vector<std::string> CNodeTree::subscribedTrees() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return std::vector<std::string>(m_subscribedTrees.begin(), m_subscribedTrees.end());
}

std::vector<std::string> CNodeTree::subscribedNodes() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_subscribedNodes;
}

// Parents come before their children throughout, because addNode refuses a node whose parent is
// missing. Results of find are used unchecked where the add just before has made the node.
void CNodeTree::loadFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const char* top : {"dev", "drv", "sys", "usr", "stat", "dbg"})
        add("", top, "VAR:SET");

    // usr: jobs, pens and one variable of every type.
    add("usr", "job", "VAR:SET");
    for (int j = 0; j < 2; ++j) {
        const std::string job = "J" + std::to_string(j);
        add("usr.job", job, "JOB:Job");
        add("usr.job." + job, "Rect", "JOB:Rectangle");
        add("usr.job." + job, "Label", "JOB:Text");
        add("usr.job." + job + ".Rect", "Width", "VAR:REAL32", CSimValue::real32(10.0f + float(j)));
        add("usr.job." + job + ".Label", "Content", "VAR:STRING", CSimValue::string("Hello"));
    }
    add("usr", "pens", "VAR:SET");
    // The values differ from pen to pen so that a mix-up shows: Pen3 has frequency 20003, Wobble
    // false and the comment "pen 3", Pen4 has 20004 and Wobble true.
    for (int p = 0; p < 20; ++p) {
        const std::string pen = "usr.pens.Pen" + std::to_string(p);
        add("usr.pens", "Pen" + std::to_string(p), "VAR:SET");
        add(pen, "Power", "VAR:REAL32", CSimValue::real32(0.5f));
        add(pen, "Speed", "VAR:REAL64", CSimValue::real64(1000.0));
        add(pen, "Frequency", "VAR:INT32", CSimValue::int32(20000 + p));
        add(pen, "Wobble", "VAR:BOOLEAN", CSimValue::boolean(p % 2 == 0));
        add(pen, "Comment", "VAR:STRING", CSimValue::string("pen " + std::to_string(p)));
    }
    add("usr", "vars", "VAR:SET");
    add("usr.vars", "Int32", "VAR:INT32", CSimValue::int32(42));
    // 1099511627776 needs more than 32 bits, so a value cut to an int on its way becomes visible.
    add("usr.vars", "Int64", "VAR:INT64", CSimValue::int64(1LL << 40));
    add("usr.vars", "Real32", "VAR:REAL32", CSimValue::real32(1.5f));
    add("usr.vars", "Real64", "VAR:REAL64", CSimValue::real64(2.25));
    add("usr.vars", "Bool", "VAR:BOOLEAN", CSimValue::boolean(true));
    add("usr.vars", "String", "VAR:STRING", CSimValue::string("text"));
    add("usr.vars", "Select", "VAR:SELECT", CSimValue::string("b"));
    find("usr.vars.Select")->selectText = "a\rb\rc";
    add("usr.vars", "Bin", "VAR:BIN", CSimValue::bin({1, 2, 3, 4, 5}));
    add("usr.vars", "Text", "VAR:TEXT", CSimValue::string("a long text"));
    add("usr.vars", "Set", "VAR:SET");
    // The pointer stays good even if siblings are added, since the parent's vector holds owning
    // pointers and the nodes themselves do not move.
    CSimNode* ranged = find("usr.vars.Int32");
    ranged->minimum = 0.0f;
    ranged->maximum = 100.0f;
    ranged->unit = "mm";

    // Drivers with their devices, devices with dependencies.
    for (const char* driver : {"Scanner", "Laser"}) {
        add("drv", driver, "VAR:SET");
        // Each device appears twice: below its driver, as in "drv.Laser.Laser0", and with its
        // variables below "dev", as in "dev.Laser0".
        for (int d = 0; d < 3; ++d) {
            const std::string device = std::string(driver) + std::to_string(d);
            add(std::string("drv.") + driver, device, "VAR:SET");
            add("dev", device, "VAR:SET");
            add("dev." + device, "managed", "VAR:BOOLEAN", CSimValue::boolean(true));
            add("dev." + device, "active", "VAR:INT32", CSimValue::int32(1));
            add("dev." + device, "deps", "VAR:SET");
        }
    }
    // A dependency is an empty set named after the other device: Scanner0 depends on Laser0.
    add("dev.Scanner0.deps", "Laser0", "VAR:SET");

    // Controller state and system description.
    add("stat", "firmware", "VAR:SET");
    add("stat.firmware", "BuildName", "VAR:STRING", CSimValue::string("sim-1.0"));
    add("stat", "cpu", "VAR:SET");
    add("stat.cpu", "load", "VAR:REAL32", CSimValue::real32(0.25f));
    add("stat", "memory", "VAR:SET");
    add("stat.memory", "fw", "VAR:INT64", CSimValue::int64(123456789));
    add("stat", "job", "VAR:SET");
    add("stat.job", "SelectedNode", "VAR:STRING", CSimValue::string("usr.job.J0"));
    add("stat", "counters", "VAR:SET");
    // Each counter holds its own number, so C57 must read 57.
    for (int c = 0; c < 100; ++c)
        add("stat.counters", "C" + std::to_string(c), "VAR:INT32", CSimValue::int32(c));
    add("sys", "BoardName", "VAR:STRING", CSimValue::string("QorSim"));
    add("sys", "jobnodes", "VAR:SET");
    for (const char* type : {"Job", "Rectangle", "Text", "Circle", "Line"})
        add("sys.jobnodes", type, "VAR:STRING", CSimValue::string(type));
    add("sys", "job", "VAR:SET");
    add("sys.job", "classifications", "VAR:SET");
    add("dbg", "DebugLog", "VAR:BOOLEAN", CSimValue::boolean(false));
    add("dbg", "Trace", "VAR:TEXT", CSimValue::string(""));
}

// Needs "usr.job". The flag ends up at "usr.job.SpecialJob.Testmark3D..zVolume.continue".
void CNodeTree::loadSpecialJobFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    add("usr.job", "SpecialJob", "JOB:Job");
    add("usr.job.SpecialJob", "Testmark3D", "JOB:Testmark3D");
    // Only the fixture makes an unnamed set (its children's paths hold "..").
    addNode("usr.job.SpecialJob.Testmark3D", "", "VAR:SET", CSimValue(), -1);
    // The trailing dot selects the unnamed set as the parent; without it zVolume would become a
    // direct child of Testmark3D.
    add("usr.job.SpecialJob.Testmark3D.", "zVolume", "VAR:SET");
    add("usr.job.SpecialJob.Testmark3D..zVolume", "continue", "VAR:BOOLEAN", CSimValue::boolean(false));
}

// JobA keeps its variable in an unnamed set, at "usr.job.JobA..Script", while JobB has it
// directly, at "usr.job.JobB.speed". Needs "usr.job".
void CNodeTree::loadScriptFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    add("usr.job", "JobA", "JOB:Job");
    addNode("usr.job.JobA", "", "VAR:SET", CSimValue(), -1);
    add("usr.job.JobA.", "Script", "VAR:STRING", CSimValue::string("var x = 1;"));
    add("usr.job", "JobB", "JOB:Job");
    add("usr.job.JobB", "speed", "VAR:REAL32", CSimValue::real32(250.0f));
}

// The jobs vary one condition at a time: data present, data write-protected, no data node, and the
// same data below a job of another type. "usr.job" must exist, because the last statement uses the
// result of find unchecked.
void CNodeTree::loadRawLinesJobFixture(const std::vector<uint8_t>& data)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const struct
    {
        const char* name;
        const char* type;
        bool hasData;
    } jobs[] = {{"Lines", "JOB:RawLines", true},
                {"LinesLocked", "JOB:RawLines", true},
                {"LinesNoData", "JOB:RawLines", false},
                {"PlainLines", "JOB:Job", true}};
    for (const auto& job : jobs) {
        const std::string path = std::string("usr.job.") + job.name;
        add("usr.job", job.name, job.type);
        addNode(path, "", "VAR:SET", CSimValue(), -1);
        if (job.hasData)
            add(path + ".", "data", "VAR:BIN", CSimValue::bin(data));
    }
    find("usr.job.LinesLocked..data")->flags |= kWriteProtectFlag;
}

// Returns -1 when the job is unknown or already has such a set, as the empty name is checked for
// duplicates like any other.
int64_t CNodeTree::addUnnamedSet(const std::string& jobPath)
{
    return addNode(jobPath, "", "VAR:SET", CSimValue(), -1);
}

// The unnamed set of the job must be there already, for instance from addUnnamedSet. With
// withSelection false the variable is missing altogether, which a reader can tell from one with an
// empty text. When "opt" exists already, -1 comes back and the selection is not added.
int64_t CNodeTree::addRawLinesOptionSet(const std::string& jobPath, bool withSelection, const std::string& selection)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const int64_t id = add(jobPath + ".", "opt", "VAR:SET");
    if (id >= 0 && withSelection)
        add(jobPath + "..opt", "selectedOpcodeIndices", "VAR:STRING", CSimValue::string(selection));
    return id;
}

// Builds a job node with an unnamed set for its variables. Parent "usr.job.J0" and name "Mark"
// with the variable "n" give "usr.job.J0.Mark..n". The id returned is that of the job node, not of
// the set; -1 means that the node could not be added and nothing was made.
int64_t CNodeTree::addExecJobNode(const std::string& parentPath, const std::string& name,
                                  const std::string& typeText, const std::string& exec,
                                  const std::vector<std::string>& lineDataVariables)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const int64_t id = add(parentPath, name, typeText);
    if (id == -1)
        return -1;
    const std::string path = parentPath + "." + name;
    addUnnamedSet(path);
    const std::string variables = path + ".";
    // An empty text leaves the node without an "exec" variable.
    if (!exec.empty())
        add(variables, "exec", "VAR:STRING", CSimValue::string(exec));
    for (const std::string& variable : lineDataVariables) {
        add(variables, variable, "VAR:INT32", CSimValue::int32(0));
        // "variables" already ends in a dot, the one of the unnamed set, so the second dot
        // separates the set from its child.
        if (CSimNode* node = find(variables + "." + variable))
            node->flags |= kLineDataModifyingFlag;
    }
    return id;
}

// Walks down "usr.pens.<pen>.linepar.raster" and makes the levels that are missing. An absent
// option leaves its variable out. A variable that exists keeps its old value, because add refuses
// it.
void CNodeTree::addPenRasterParameters(const std::string& pen, std::optional<int32_t> fgColor,
                                       std::optional<float> width, std::optional<std::string> widthUnit)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    std::string path = "usr";
    for (const std::string& level : {std::string("pens"), pen, std::string("linepar"), std::string("raster")}) {
        if (!find(path + "." + level))
            add(path, level, "VAR:SET");
        // Has to follow the add, since the path up to here is the parent for this level and the
        // next level needs it extended.
        path += "." + level;
    }
    if (fgColor)
        add(path, "fg_color", "VAR:INT32", CSimValue::int32(*fgColor));
    if (width)
        add(path, "width", "VAR:REAL32", CSimValue::real32(*width));
    if (widthUnit)
        add(path, "width_unit", "VAR:STRING", CSimValue::string(*widthUnit));
}

// Creates the form text or replaces it. Returns false when the path is unknown, is not of a "JOB:"
// type or the unnamed set cannot be made.
bool CNodeTree::setJobForm(const std::string& jobPath, const std::string& formText)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const CSimNode* job = find(jobPath);
    if (!job || job->typeText.compare(0, 4, "JOB:") != 0)
        return false;
    const std::string variables = jobPath + ".";
    // The set is added when it is missing, at index 0, so that it becomes the job's first child.
    if (!find(variables) && addNode(jobPath, "", "VAR:SET", CSimValue(), 0) == -1)
        return false;
    // A new node gets the type "VAR:STRING". An existing one keeps its type, id and flags and just
    // gets the new text.
    if (!find(variables + ".UI"))
        return add(variables, "UI", "VAR:STRING", CSimValue::string(formText)) != -1;
    return setValue(variables + ".UI", CSimValue::string(formText));
}

// Each entry is a mask and the value the masked flags must have. {kNoModify, 0} allows the
// operation while that bit is clear, {kMayCreate, kMayCreate} while it is set, and {0, 0} for
// every node, since any flags masked with 0 give 0.
std::vector<std::pair<std::string, std::vector<int32_t>>> CNodeTree::controllerPermissions()
{
    return {{"modify", {int32_t(kNoModify), 0}},
            {"delete", {int32_t(kNoDelete), 0}},
            {"rename", {int32_t(kNoRename), 0}},
            {"create", {int32_t(kMayCreate), int32_t(kMayCreate)}},
            {"extendrange", {int32_t(kMayExtend), int32_t(kMayExtend)}},
            {"flags", {0, 0}},
            {"modifyminmax", {0, 0}},
            {"modifyunit", {0, 0}}};
}

// Must run after loadFixture: it adds to "usr.job", "stat" and "sys.job.classifications" and uses
// several results of find unchecked.
void CNodeTree::loadControllerFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const std::string execEntries = "execute\rskip\rneutral\rview only";
    // The parent may end in a dot to mean an unnamed set. "usr.job.Marking.Title." then gives
    // "usr.job.Marking.Title..exec", and the lookup after the add works for both forms.
    const auto exec = [&](const std::string& parent, const std::string& value) {
        addNode(parent, "exec", "VAR:SELECT", CSimValue::string(value), -1);
        find(parent + ".exec")->selectText = execEntries;
    };
    const std::string job = "usr.job.Marking";
    add("usr.job", "Marking", "JOB:Job");
    find(job)->flags |= kMayCreate;
    add(job, "modified", "VAR:BOOLEAN", CSimValue::boolean(false));
    exec(job, "execute");
    // A text element whose variables lie in an unnamed set.
    add(job, "Title", "JOB:Text");
    addNode(job + ".Title", "", "VAR:SET", CSimValue(), -1);
    exec(job + ".Title.", "execute");
    // "font" and the "Font" added next are two nodes, because names are compared with their case;
    // the values tell which one was read.
    add(job + ".Title.", "font", "VAR:STRING", CSimValue::string("Sans"));
    add(job + ".Title.", "Font", "VAR:STRING", CSimValue::string("Serif"));
    add(job + ".Title.", "Content", "VAR:STRING", CSimValue::string("Hello"));
    add(job, "Arc", "JOB:CircularText");
    add(job + ".Arc", "params", "VAR:SET");
    add(job + ".Arc.params", "font", "VAR:STRING", CSimValue::string("Mono"));
    add(job, "Move", "JOB:Transform2D");
    find(job + ".Move")->flags |= kMayCreate;
    exec(job + ".Move", "execute");
    add(job + ".Move", "Pen", "JOB:UsePen");
    exec(job + ".Move.Pen", "execute");
    add(job, "Path", "JOB:ObjectAlongPath");
    find(job + ".Path")->flags |= kNoDelete;
    add(job + ".Path", "params", "VAR:SET");
    add(job + ".Path.params", "font", "VAR:STRING", CSimValue::string("Mono"));
    // "exec" twice: in an unnamed set (the first child) and directly.
    add(job, "Both", "JOB:Text");
    addNode(job + ".Both", "", "VAR:SET", CSimValue(), -1);
    // The two values differ, so it can be seen which "exec" a reader took: "skip" from the unnamed
    // set or "neutral" from the node itself.
    exec(job + ".Both.", "skip");
    exec(job + ".Both", "neutral");

    // One variable of each kind with the description fields set.
    const std::string typed = "usr.typed";
    add("usr", "typed", "VAR:SET");
    add(typed, "Power", "VAR:REAL32", CSimValue::real32(1.5f));
    find(typed + ".Power")->unit = "mm";
    setRange(typed + ".Power", 0.25f, 99.5f);
    add(typed, "Speed", "VAR:REAL64", CSimValue::real64(2.5));
    add(typed, "Count", "VAR:INT32", CSimValue::int32(7));
    // Fractional limits on an integer: the whole numbers within them run from -2 to 2.
    setRange(typed + ".Count", -2.9f, 2.9f);
    add(typed, "Full32", "VAR:INT32", CSimValue::int32(0));
    // The upper limit is one above the largest int32, 2147483647, which a float cannot hold
    // exactly. Code that turns it into an int32 has to clamp first.
    setRange(typed + ".Full32", -2147483648.0f, 2147483648.0f);
    add(typed, "Distance", "VAR:INT64", CSimValue::int64(1LL << 40));
    // Both limits lie outside the int64 range of about 9.22e18, so they too need clamping before a
    // conversion.
    setRange(typed + ".Distance", -1.0e19f, 1.0e19f);
    add(typed, "Enabled", "VAR:BOOLEAN", CSimValue::boolean(true));
    add(typed, "Label", "VAR:STRING", CSimValue::string("text"));
    add(typed, "Blob", "VAR:BIN", CSimValue::bin({1, 2, 3}));
    add(typed, "Empty", "VAR:BIN", CSimValue::bin({}));
    add(typed, "Mode", "VAR:SELECT", CSimValue::string("fast"));
    // Two separators in a row make an empty entry between "slow" and "fast".
    find(typed + ".Mode")->selectText = "slow\r\rfast";
    add(typed, "Open", "VAR:SELECT", CSimValue::string("a"));
    find(typed + ".Open")->selectText = "a\rb";
    find(typed + ".Open")->flags |= kMayExtend;
    add(typed, "Color", "VAR:INT32", CSimValue::int32(0xff00ff));
    add(typed, "Macro", "VAR:STRING", CSimValue::string("print(1)"));
    add(typed, "Typeface", "VAR:STRING", CSimValue::string("Sans"));
    add(typed, "Lines", "VAR:INT32", CSimValue::int32(1));
    find(typed + ".Lines")->flags |= 0x4000;
    add(typed, "Locked", "VAR:INT32", CSimValue::int32(1));
    find(typed + ".Locked")->flags |= kNoModify | kNoDelete | kNoRename;

    // Monitors, client time and board type as a controller has them.
    remove("stat.cpu.load");
    // The REAL32 node from loadFixture is removed first, as add refuses a name that is taken and
    // setValue would leave the type text as it was. The new node has a new id.
    add("stat.cpu", "load", "VAR:INT32", CSimValue::int32(25));
    remove("stat.memory.fw");
    add("stat.memory", "fw", "VAR:REAL32", CSimValue::real32(12.5f));
    add("stat", "clienttime", "VAR:SET");
    add("stat.clienttime", "TimeStr", "VAR:STRING", CSimValue::string(""));
    add("stat.clienttime", "DateStr", "VAR:STRING", CSimValue::string(""));
    add("sys", "BoardType", "VAR:STRING", CSimValue::string("Board Model B"));

    // Job-node types with their classification and rank; "Job" classified
    // "Organizing", "Comment" in no classification.
    for (const std::string& name : childNames("sys.jobnodes"))
        remove("sys.jobnodes." + name);
    // Each type is listed with its classification and index. The index does not follow the order
    // here: Circle has 1 and Rectangle 2 although Rectangle comes first, and "Organizing" has a
    // gap between 1 and 3.
    const std::pair<const char*, std::pair<const char*, int>> types[] = {
        {"Job", {"Organizing", 0}},  {"Rectangle", {"Drawing", 2}}, {"Circle", {"Drawing", 1}},
        {"Group", {"Organizing", 1}}, {"Loop", {"Organizing", 3}},  {"Comment", {"", 5}}};
    for (const auto& [type, place] : types) {
        const std::string path = std::string("sys.jobnodes.") + type;
        add("sys.jobnodes", type, "VAR:SET");
        add(path, "Classification", "VAR:STRING", CSimValue::string(place.first));
        add(path, "Index", "VAR:INT32", CSimValue::int32(place.second));
    }
    // Classifications with rank and default type; "Transforming" has no rank.
    const std::string classes = "sys.job.classifications";
    for (const auto& [name, index, preset] : {std::tuple<const char*, int, const char*>{"Drawing", 20, ""},
                                              {"Organizing", 10, "Group"}, {"Transforming", -1, "Transform2D"}}) {
        const std::string path = classes + "." + name;
        add(classes, name, "VAR:SET");
        // -1 is a marker in this table and not a rank to store; the "Index" node is left out for
        // it.
        if (index >= 0)
            add(path, "Index", "VAR:INT32", CSimValue::int32(index));
        add(path, "Default", "VAR:SELECT", CSimValue::string(preset));
        find(path + ".Default")->selectText = "Rectangle\rCircle\rGroup\rTransform2D";
    }

    // Has to come before the lines below, which add to its devices L1 and L2 and use one of their
    // nodes unchecked.
    loadDeviceFixture();
    add("drv.Laser1.L1", "Classification", "VAR:STRING", CSimValue::string("Laser"));
    add("drv.Laser1.L2", "Classification", "VAR:STRING", CSimValue::string("laser"));
    find("drv.Laser1.L2.active")->flags |= kNoModify;
    // L3 exists on the driver's side alone: it has no "dev.L3" and no "states".
    add("drv.Laser1", "L3", "VAR:SET");
    add("drv.Laser1.L3", "active", "VAR:BOOLEAN", CSimValue::boolean(false));
    add("drv.Laser1.L3", "managed", "VAR:BOOLEAN", CSimValue::boolean(false));
}

// Makes the same four variables twice, plain and with names starting in "ro". The prefix just
// picks the pass; the second one also sets the write-protect flag. "usr" must exist.
void CNodeTree::loadClassicWidgetFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr.var"))
        add("usr", "var", "VAR:SET");
    for (const char* prefix : {"", "ro"}) {
        const std::string p(prefix);
        const bool readOnly = !p.empty();
        add("usr.var", readOnly ? "roBool" : "bool", "VAR:BOOLEAN", CSimValue::boolean(false));
        add("usr.var", readOnly ? "roSelect" : "select", "VAR:SELECT", CSimValue::string("A"));
        find(readOnly ? "usr.var.roSelect" : "usr.var.select")->selectText = "A\rB\rC";
        add("usr.var", readOnly ? "roString" : "string", "VAR:STRING", CSimValue::string("text"));
        add("usr.var", readOnly ? "roText" : "text", "VAR:TEXT", CSimValue::string("a text"));
        if (readOnly) {
            for (const char* name : {"usr.var.roBool", "usr.var.roSelect", "usr.var.roString", "usr.var.roText"})
                find(name)->flags |= kWriteProtectFlag;
        }
    }
}

// Covers numbers with and without limits and unit, one very small real and an integer, 5000000000,
// that does not fit into 32 bits. "usr" must exist.
void CNodeTree::loadNumericWidgetFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr.var"))
        add("usr", "var", "VAR:SET");
    add("usr.var", "real", "VAR:REAL64", CSimValue::real64(12.5));
    setRange("usr.var.real", -1000.0f, 1000.0f);
    setUnit("usr.var.real", "mm");
    add("usr.var", "real32", "VAR:REAL32", CSimValue::real32(1.0f));
    setRange("usr.var.real32", 0.0f, 10.0f);
    add("usr.var", "realFree", "VAR:REAL64", CSimValue::real64(3.0));
    add("usr.var", "realTiny", "VAR:REAL64", CSimValue::real64(1e-7));
    add("usr.var", "realLimited", "VAR:REAL64", CSimValue::real64(2.5));
    setRange("usr.var.realLimited", -10.0f, 10.0f);
    add("usr.var", "int", "VAR:INT32", CSimValue::int32(42));
    setRange("usr.var.int", 0.0f, 100.0f);
    add("usr.var", "intFree", "VAR:INT32", CSimValue::int32(7));
    add("usr.var", "int64Big", "VAR:INT64", CSimValue::int64(5000000000LL));
}

// Swaps the jobs of loadFixture for "Default", "A" and "B". SelectedNode is overwritten as well,
// because it names J0, which is gone after the loop. Jobs that exist already are kept.
void CNodeTree::loadJobSelectionFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const char* old : {"usr.job.J0", "usr.job.J1"})
        remove(old);
    for (const char* job : {"Default", "A", "B"}) {
        if (!find(std::string("usr.job.") + job))
            add("usr.job", job, "JOB:Job");
    }
    setValue("stat.job.SelectedNode", CSimValue::string(""));
}

// Each cell holds 1000 * row + column, so its number tells its place: row 2, column 5 is 2005.
// Cells are separated by ";" and every row, the last included, ends with a newline.
void CNodeTree::loadLutFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    add("usr", "lut", "VAR:SET");
    std::string table;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            table += std::to_string(1000 * row + column) + (column == 63 ? "\n" : ";");
    add("usr.lut", "Table2", "VAR:TEXT", CSimValue::string(table));
    add("usr.lut", "Table2Name", "VAR:STRING", CSimValue::string("Power Table"));
    add("usr.lut", "Int", "VAR:INT32", CSimValue::int32(7));
    add("usr.lut", "DAC", "VAR:SET");
    add("usr.lut.DAC", "LUT", "VAR:SET");
    add("usr.lut.DAC.LUT", "GUI", "VAR:SET");
    add("usr.lut.DAC.LUT.GUI", "editableMatrix", "VAR:SELECT", CSimValue::string("64x64"));
    find("usr.lut.DAC.LUT.GUI.editableMatrix")->selectText = "64x64\r33x33\r17x17\r9x9\r5x5\r3x3\r2x2\r7x7";
    add("usr.lut.DAC.LUT.GUI", "hideNotEditableFields", "VAR:BOOLEAN", CSimValue::boolean(false));
}

// Makes the top sets it needs, so it also works on an empty tree. Both devices start inactive, and
// L2 depends on L1.
void CNodeTree::loadDeviceFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const char* top : {"dev", "drv", "sys"})
        if (!find(top))
            add("", top, "VAR:SET");
    add("drv", "Laser1", "VAR:SET");
    add("drv.Laser1", "Version", "VAR:STRING", CSimValue::string("2.1"));
    add("drv.Laser1", "Vendor", "VAR:STRING", CSimValue::string("QorSim Lasers"));
    add("drv.Laser1", "Comment", "VAR:STRING", CSimValue::string("fibre laser"));
    add("drv.Laser1", "Classification", "VAR:STRING", CSimValue::string("laser"));
    for (const char* device : {"L1", "L2"})
        addDevice("Laser1", device, false);
    add("dev.L2.deps", "L1", "VAR:SET");
    addDeviceStateNames();
}

// A device has two halves: activation below "drv.<driver>.<device>" and reset, dependencies and
// other states below "dev.<device>". The current states are names from the lists in
// addDeviceStateNames. For a device that already exists the adds are refused, so "active" has no
// effect on it.
void CNodeTree::addDevice(const std::string& driver, const std::string& device, bool active)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const char* top : {"dev", "drv", "sys"})
        if (!find(top))
            add("", top, "VAR:SET");
    if (!find("drv." + driver))
        add("drv", driver, "VAR:SET");
    const std::string driverPath = "drv." + driver + "." + device;
    add("drv." + driver, device, "VAR:SET");
    add(driverPath, "active", "VAR:BOOLEAN", CSimValue::boolean(active));
    add(driverPath, "managed", "VAR:BOOLEAN", CSimValue::boolean(active));
    add(driverPath, "states", "VAR:SET");
    add(driverPath + ".states", "activation", "VAR:SET");
    add(driverPath + ".states.activation", "currentState", "VAR:STRING",
        CSimValue::string(active ? "active" : "inactive"));
    const std::string devicePath = "dev." + device;
    add("dev", device, "VAR:SET");
    add(devicePath, "reset", "VAR:BOOLEAN", CSimValue::boolean(false));
    add(devicePath, "deps", "VAR:SET");
    add(devicePath, "states", "VAR:SET");
    for (const auto& [machine, state] : {std::pair<const char*, const char*>{"error", "ok"},
                                         {"parameter", "idle"},
                                         {"power", "ready"}}) {
        add(devicePath + ".states", machine, "VAR:SET");
        add(devicePath + ".states." + machine, "currentState", "VAR:STRING", CSimValue::string(state));
    }
}

// Works on an empty tree and may be called again: the first call adds the variable, later ones
// replace its text and keep the id.
void CNodeTree::setIpEth1(const std::string& address)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("sys"))
        add("", "sys", "VAR:SET");
    if (!find("sys.IpEth1"))
        add("sys", "IpEth1", "VAR:STRING", CSimValue::string(address));
    else
        setValue("sys.IpEth1", CSimValue::string(address));
}

// All such devices share the driver "QMDBase", which the first call makes together with its
// version. A missing calibration or offset leaves its variable out.
void CNodeTree::addQmdDevice(const std::string& device, bool active, std::optional<float> calibration,
                             const std::vector<std::optional<float>>& offsets)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (const char* top : {"dev", "drv", "sys"})
        if (!find(top))
            add("", top, "VAR:SET");
    if (!find("drv.QMDBase")) {
        add("drv", "QMDBase", "VAR:SET");
        add("drv.QMDBase", "Version", "VAR:STRING", CSimValue::string("1.0"));
    }
    addDevice("QMDBase", device, active);
    if (!find("sys.devices.infoStates"))
        addDeviceStateNames();
    const std::string devicePath = "dev." + device;
    add(devicePath, "measurement", "VAR:SET");
    add(devicePath + ".measurement", "CCDScaling", "VAR:SET");
    const std::string scaling = devicePath + ".measurement.CCDScaling";
    if (calibration)
        add(scaling, "Calibration", "VAR:REAL32", CSimValue::real32(*calibration));
    // The offsets keep their own number when one is missing: {1.0, none, 3.0} gives "Offset0" and
    // "Offset2".
    for (size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i])
            add(scaling, "Offset" + std::to_string(i), "VAR:REAL32", CSimValue::real32(*offsets[i]));
}

// Stores one list of state names per state machine, separated by ";". The texts are split over
// adjacent literals, so each part but the last must end with its ";" or two names would run
// together.
void CNodeTree::addDeviceStateNames()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("sys"))
        add("", "sys", "VAR:SET");
    add("sys", "devices", "VAR:SET");
    add("sys.devices", "infoStates", "VAR:SET");
    add("sys.devices.infoStates", "activation", "VAR:STRING",
        CSimValue::string("inactive;active;providingRes;provided;gettingRes;gettingComplete;activating;"
                          "deactivate_check;powerOff;busy;withdrawingRes;errorWithdraw;deactivating"));
    add("sys.devices.infoStates", "error", "VAR:STRING",
        CSimValue::string("ok;recover;recoverError;reset;resetError;failure;notReady"));
    add("sys.devices.infoStates", "parameter", "VAR:STRING", CSimValue::string("idle;eval;reeval;presuspend;suspended"));
    add("sys.devices.infoStates", "power", "VAR:STRING",
        CSimValue::string("checkReadyToStandby;emergencyOff;down;goingDownToStandby;goingDownToOff;goingOffToDown;"
                          "goingReadyToStandby;goingStandbyToDown;goingStandbyToReady;off;ready;standby"));
}

// Spreads the variables over groups of 100 with numbers running on: 250 give G0 to G2, and V123
// lies in G1. addNode compares a new name with all its siblings, so small groups keep that search
// short.
void CNodeTree::addBulkVariables(int count)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr"))
        add("", "usr", "VAR:SET");
    add("usr", "bulk", "VAR:SET");
    for (int i = 0; i < count; ++i) {
        const std::string group = "G" + std::to_string(i / 100);
        // True for the first variable of each group, so the group exists before anything is added
        // to it.
        if (i % 100 == 0)
            add("usr.bulk", group, "VAR:SET");
        add("usr.bulk." + group, "V" + std::to_string(i), "VAR:INT32", CSimValue::int32(i));
    }
}

// ---------------------------------------------------------------------------
// Commands

namespace {

// Clients may send a path as a name or as a string tag; both are read. A tag of another type gives
// the empty text.
std::string textOf(const TAGOBJECT* tag)
{
    if (const auto* name = tagCast<TOBJ_NAME>(tag))
        return name->text();
    if (const auto* string = tagCast<TOBJ_STRING>(tag))
        return string->text();
    return std::string();
}

} // namespace

// Arguments come in pairs of path and mask, and the loop ends at the first pair that is incomplete
// or of other types. All answers go into one piece in the order asked, with a NAK in the place of
// an unknown path, so later items keep their position.
CAnswer CNodeTreeCommands::answerGet(const CCommandContext& context)
{
    CAnswer answer;
    auto& piece = answer.addPiece(context.requestId());
    for (int i = 0;; i += 2) {
        const auto* name = tagCast<TOBJ_NAME>(context.argument(i));
        const auto* mask = tagCast<TOBJ_UINT32>(context.argument(i + 1));
        if (!name || !mask)
            break;
        if (!m_tree->describe(name->text(), mask->value, piece))
            piece.addChild<TOBJ_NAK>();
    }
    return answer;
}

// One bad argument or an unknown path refuses the whole request, unlike answerGet, which refuses
// single items. The started answer is then dropped.
CAnswer CNodeTreeCommands::answerGetSubtrees(const CCommandContext& context)
{
    const auto* name = tagCast<TOBJ_NAME>(context.argument(0));
    const auto* mask = tagCast<TOBJ_UINT32>(context.argument(1));
    const auto* depth = tagCast<TOBJ_UINT16>(context.argument(2));
    if (!name || !mask || !depth)
        return CAnswer::nak(context.requestId());
    CAnswer answer;
    auto& piece = answer.addPiece(context.requestId());
    if (!m_tree->describeSubtree(name->text(), mask->value, depth->value, piece))
        return CAnswer::nak(context.requestId());
    return answer;
}

// Splits the path into parent and name and swaps the name if renameOnCreate has registered one for
// it. With "A" registered as "A1", a request for "usr.job.A" creates "usr.job.A1" and answers
// "A1". The parent plays no part in that lookup. An empty or taken name gives a NAK.
CAnswer CNodeTreeCommands::answerNew(const CCommandContext& context)
{
    const auto* path = tagCast<TOBJ_NAME>(context.argument(0));
    const auto* type = tagCast<TOBJ_NAME>(context.argument(1));
    if (!path || !type)
        return CAnswer::nak(context.requestId());
    const auto parts = splitLast(path->text());
    std::string name = parts.second;
    {
        // The inner block releases this mutex before the tree takes its own, so the two are not
        // held together here.
        std::lock_guard<std::mutex> guard(m_renamesMutex);
        const auto renamed = m_renamesOnCreate.find(name);
        if (renamed != m_renamesOnCreate.end())
            name = renamed->second;
    }
    if (m_tree->add(parts.first, name, type->text()) < 0)
        return CAnswer::nak(context.requestId());
    // The answer names the node by the last name it got.
    CAnswer answer;
    answer.addPiece(context.requestId()).addChild<TOBJ_NAME>(name);
    return answer;
}

// The entry stays after use, so a second request for the same name asks for the same replacement
// and gets a NAK while that node exists. Registering a name again overwrites its entry.
void CNodeTreeCommands::renameOnCreate(const std::string& requested, const std::string& given)
{
    std::lock_guard<std::mutex> guard(m_renamesMutex);
    m_renamesOnCreate[requested] = given;
}

// The flood thread works on this object, so it has to end before the members go. Destroying a
// std::thread that is still joinable would end the program.
CNodeTreeCommands::~CNodeTreeCommands()
{
    stopFlood();
}

// Creates the variable and each missing level above it, then reports them in one message, parents
// first. If "usr.pens" exists, "usr.pens.P9.raster.width" adds the sets P9 and raster and the
// REAL32 width, and reports three paths. Nothing happens for an empty or existing path.
void CNodeTreeCommands::answerCreatePenVar(const CCommandContext& context)
{
    const std::string path = textOf(context.argument(1));
    if (path.empty() || m_tree->exists(path))
        return;
    std::vector<std::string> created;
    std::string parent;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const std::string full = parent.empty() ? name : parent + "." + name;
        if (!m_tree->exists(full)) {
            // Without a further dot this is the last part, so it becomes the variable; the parts
            // before it become sets.
            if (dot == std::string::npos)
                m_tree->add(parent, name, "VAR:REAL32", CSimValue::real32(0.0f));
            else
                m_tree->add(parent, name, "VAR:SET");
            created.push_back(full);
        }
        if (dot == std::string::npos)
            break;
        parent = full;
        start = dot + 1;
    }
    notifyCreated(created);
}

// Sends "count" notifications from a thread of its own, taking the paths in turn: with three
// paths, number 4 goes to the second. The value sent is the running number, and the tree keeps its
// own. Arguments that are empty or not positive just stop a running flood.
void CNodeTreeCommands::startModifiedFlood(const std::vector<std::string>& paths, int perSecond, int count)
{
    stopFlood();
    if (paths.empty() || perSecond <= 0 || count <= 0)
        return;
    // stopFlood has left this flag set, so it must be cleared before the new thread starts, or the
    // loop would end at once.
    m_floodStop = false;
    m_floodSent = 0;
    // The paths are captured by copy because the caller's vector may be gone while the thread
    // still runs.
    m_flood = std::thread([this, paths, perSecond, count]() {
        // Whole microseconds: 300 per second gives 3333. Above 1000000 per second the period
        // becomes 0 and the loop runs without a pause.
        const auto period = std::chrono::microseconds(1000000 / perSecond);
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < count && !m_floodStop.load(); ++i) {
            const TOBJ_INT32 value(i);
            notifyModified(paths[size_t(i) % paths.size()], &value);
            ++m_floodSent;
            // Counted from the previous due time and not from now, so the time spent sending does
            // not add up. After a delay the next sleeps return at once until the loop has caught
            // up.
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
}

// Waits for the thread, which reads the flag once per turn, so at one message per second this can
// take about a second. Calling it again does nothing more. The flood thread itself must not call
// it, as a thread cannot join itself.
void CNodeTreeCommands::stopFlood()
{
    m_floodStop = true;
    if (m_flood.joinable())
        m_flood.join();
}

// Adds nothing to the tree: the nodes must be there already, and a path that is unknown
// contributes no tag to the message.
uint32_t CNodeTreeCommands::notifyCreated(const std::vector<std::string>& paths, uint32_t mask)
{
    auto request = CSimulator::makeRequest("NodeCreated");
    for (const std::string& path : paths)
        m_tree->describe(path, mask, *request);
    return m_simulator.sendRequest(*request);
}

// Removes the nodes before the message goes out, so a client that asks again on receiving it no
// longer finds them. The paths alone are sent, which needs no node.
uint32_t CNodeTreeCommands::notifyDeleted(const std::vector<std::string>& paths)
{
    auto request = CSimulator::makeRequest("NodeDeleted");
    for (const std::string& path : paths) {
        m_tree->remove(path);
        request->addChild<TOBJ_NAME>(path);
    }
    return m_simulator.sendRequest(*request);
}

// With a value, that value is sent and the tree keeps its own, so the two can differ. With null,
// the node's stored value is sent. A value must be an INT32, STRING or REAL32 tag, the types
// copied below.
uint32_t CNodeTreeCommands::notifyModified(const std::string& path, const TAGOBJECT* value)
{
    auto request = CSimulator::makeRequest("NodeModified");
    if (value) {
        // The mask has to match the tags that follow: path, value and node id.
        request->addChild<TOBJ_UINT32>(0x2009);
        request->addChild<TOBJ_NAME>(path);
        // The request takes ownership of its children while the caller keeps its tag, hence the
        // copy.
        std::unique_ptr<TAGOBJECT> copy;
        if (const auto* v = tagCast<TOBJ_INT32>(value))
            copy = std::make_unique<TOBJ_INT32>(v->value);
        else if (const auto* v = tagCast<TOBJ_STRING>(value))
            copy = std::make_unique<TOBJ_STRING>(v->text());
        else if (const auto* v = tagCast<TOBJ_REAL32>(value))
            copy = std::make_unique<TOBJ_REAL32>(v->value);
        request->addChild(std::move(copy));
        request->addChild<TOBJ_INT64>(m_tree->idOf(path));
    } else {
        m_tree->describe(path, 0x2009, *request);
    }
    return m_simulator.sendRequest(*request);
}

// The flags are stored first because notifyFields reads them back from the tree.
uint32_t CNodeTreeCommands::notifyFlags(const std::string& path, uint32_t flags)
{
    m_tree->setFlags(path, flags);
    return notifyFields(path, FIELD_NODE_ID | FIELD_NAME | FIELD_FLAGS);
}

uint32_t CNodeTreeCommands::notifyFields(const std::string& path, uint32_t mask)
{
    auto request = CSimulator::makeRequest("NodeModified");
    m_tree->describe(path, mask, *request);
    return m_simulator.sendRequest(*request);
}

// Identifies the node by id alone, so the mask differs from the one in notifyModified by leaving
// out the path. The value passes into the request and is not stored in the tree.
uint32_t CNodeTreeCommands::notifyModifiedById(int64_t id, std::unique_ptr<TAGOBJECT> value)
{
    auto request = CSimulator::makeRequest("NodeModified");
    request->addChild<TOBJ_UINT32>(0x2008);
    request->addChild(std::move(value));
    request->addChild<TOBJ_INT64>(id);
    return m_simulator.sendRequest(*request);
}

// Renames in the tree, tells the client, then moves the selection along. An unknown id is still
// announced, but has no old path and so leaves the selection alone.
uint32_t CNodeTreeCommands::notifyRenamed(int64_t id, const std::string& newName)
{
    // Must be read before the rename, after which the tree gives the new path.
    const std::string oldPath = m_tree->pathOf(id);
    m_tree->rename(id, newName);
    auto request = CSimulator::makeRequest("NodeRenamed");
    request->addChild<TOBJ_INT64>(id);
    request->addChild<TOBJ_NAME>(newName);
    const uint32_t sent = m_simulator.sendRequest(*request);
    const size_t dot = oldPath.rfind('.');
    // The new path is the old one up to and including its last dot, plus the new name:
    // "usr.job.J0" renamed to "Main" gives "usr.job.Main". A top node has no dot and becomes just
    // the new name.
    if (!oldPath.empty())
        followSelection(oldPath, (dot == std::string::npos ? std::string() : oldPath.substr(0, dot + 1)) + newName);
    return sent;
}

// The index is unsigned here, so it is always a position; one past the end appends in the tree,
// while the message carries the number as given. The move is sent before the change of selection
// that follows from it.
uint32_t CNodeTreeCommands::notifyMoved(const std::string& oldPath, const std::string& newPath, uint16_t index)
{
    m_tree->move(oldPath, newPath, index);
    auto request = CSimulator::makeRequest("NodeMoved");
    request->addChild<TOBJ_NAME>(oldPath);
    request->addChild<TOBJ_NAME>(newPath);
    request->addChild<TOBJ_UINT16>(index);
    const uint32_t sent = m_simulator.sendRequest(*request);
    followSelection(oldPath, newPath);
    return sent;
}

void CNodeTreeCommands::followSelection(const std::string& oldPath, const std::string& newPath)
{
    // The selection names its job by path; a controller keeps it on the job
    // when the job, or a node above it, gets another name or place.
    const char* const selection = "stat.job.SelectedNode";
    std::string type;
    CSimValue selected;
    if (oldPath == newPath || !m_tree->nodeInfo(selection, type, selected))
        return;
    // Refers to the local copy and not to the tree, so it still holds the old path while setValue
    // writes the new one.
    const std::string& path = selected.text;
    // The selection must be the old path itself or lie below it. Comparing with the dot added
    // keeps "usr.job.J10" from matching "usr.job.J1".
    if (path.empty() || (path != oldPath && path.compare(0, oldPath.size() + 1, oldPath + ".") != 0))
        return;
    // Swaps the front part and keeps the rest: with J0 renamed to Main, "usr.job.J0.Rect" becomes
    // "usr.job.Main.Rect". An empty new path clears the whole selection instead.
    m_tree->setValue(selection, CSimValue::string(newPath.empty() ? std::string()
                                                                  : newPath + path.substr(oldPath.size())));
    notifyModified(selection);
    // Runs last, so the observer finds the tree already changed and the notification already sent.
    if (m_selectionObserver)
        m_selectionObserver();
}

// An empty new path tells followSelection to clear a selection that is the given node or lies
// below it.
void CNodeTreeCommands::dropSelectionWithin(const std::string& path)
{
    if (!path.empty())
        followSelection(path, std::string());
}

// Announces and nothing else: the node stays in the tree until notifyDeleted or remove. The path
// goes out as a string tag here, where "NodeDeleted" uses a name tag.
uint32_t CNodeTreeCommands::notifyWillBeDeleted(const std::string& path)
{
    auto request = CSimulator::makeRequest("NodeWillBeDeleted");
    request->addChild<TOBJ_STRING>(path);
    return m_simulator.sendRequest(*request);
}

uint32_t CNodeTreeCommands::sendPlcState(uint32_t first, uint32_t second)
{
    auto request = CSimulator::makeRequest("PLC_State");
    request->addChild<TOBJ_UINT32>(first);
    request->addChild<TOBJ_UINT32>(second);
    return m_simulator.sendRequest(*request);
}

// Registers the handlers and returns the object for the caller to send notifications with. A tree
// passed in is used as it stands; without one, a new tree with the basic fixture is made. Handlers
// that answer with none() leave the client without a direct reply.
std::shared_ptr<CNodeTreeCommands> installNodeTreeCommands(CSimulator& simulator, std::shared_ptr<CNodeTree> tree)
{
    if (!tree) {
        tree = std::make_shared<CNodeTree>();
        tree->loadFixture();
    }
    auto commands = std::make_shared<CNodeTreeCommands>(simulator, tree);
    CNodeTreeCommands* self = commands.get();
    // The handlers keep the commands alive as long as the simulator has them.
    simulator.setCommandHandler("ND_Get", [commands, self](const CCommandContext& c) { return self->answerGet(c); });
    simulator.setCommandHandler("ND_GetSubtrees",
                                [commands, self](const CCommandContext& c) { return self->answerGetSubtrees(c); });
    simulator.setCommandHandler("ND_New", [commands, self](const CCommandContext& c) { return self->answerNew(c); });
    simulator.setCommandHandler("ND_Del", [commands, self, tree](const CCommandContext& c) {
        const auto* path = tagCast<TOBJ_NAME>(c.argument(0));
        if (!path || !tree->exists(path->text()))
            return CAnswer::nak(c.requestId());
        // Both branches remove the node; they differ in whether the client also gets a
        // "NodeDeleted".
        if (self->notifiesDeletes())
            self->notifyDeleted({path->text()});
        else
            tree->remove(path->text());
        // Done after the removal, so that the selection does not go on naming a deleted job.
        self->dropSelectionWithin(path->text());
        return CAnswer::ack(c.requestId());
    });
    // Works on the tree directly, by id. Unlike notifyRenamed it sends no "NodeRenamed" and leaves
    // the selection as it is.
    simulator.setCommandHandler("ND_Rename", [tree](const CCommandContext& c) {
        const auto* id = tagCast<TOBJ_INT64>(c.argument(0));
        const auto* name = tagCast<TOBJ_NAME>(c.argument(1));
        return id && name && tree->rename(id->value, name->text()) ? CAnswer::ack(c.requestId())
                                                                   : CAnswer::nak(c.requestId());
    });
    // Acknowledges whatever add returns, so asking for a set that exists already succeeds too.
    simulator.setCommandHandler("ND_CreateEmptySet", [tree](const CCommandContext& c) {
        const auto parts = splitLast(textOf(c.argument(0)));
        tree->add(parts.first, parts.second, "VAR:SET");
        return CAnswer::ack(c.requestId());
    });
    simulator.setCommandHandler("DrvCreatePenVar", [commands, self](const CCommandContext& c) {
        self->answerCreatePenVar(c);
        return CAnswer::none();
    });
    simulator.setCommandHandler("ND_IncNotify", [tree](const CCommandContext& c) {
        const TAGOBJECT* argument = c.argument(0);
        if (const auto* id = tagCast<TOBJ_INT64>(argument))
            tree->subscribeNode(std::to_string(id->value));
        else
            tree->subscribeNode(textOf(argument));
        return CAnswer::none();
    });
    simulator.setCommandHandler("ND_IncNotifyTree", [tree](const CCommandContext& c) {
        tree->subscribeTree(textOf(c.argument(0)));
        return CAnswer::none();
    });
    // Takes any number of paths, one per argument, whereas "ND_IncNotifyTree" takes one.
    simulator.setCommandHandler("ND_DecNotifyTree", [tree](const CCommandContext& c) {
        for (const TAGOBJECT* argument = c.argument(0); argument; argument = argument->nextSibling())
            tree->unsubscribeTree(textOf(argument));
        return CAnswer::none();
    });
    return commands;
}

// May follow the other widget fixtures, which share the names "bool", "int" and "real": a node
// that exists keeps its type and value. The unit of "real" is set in either case.
void CNodeTree::loadFrameWidgetFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr.var"))
        add("usr", "var", "VAR:SET");
    const std::pair<const char*, std::pair<const char*, CSimValue>> nodes[] = {
        {"bool", {"VAR:BOOLEAN", CSimValue::boolean(false)}},
        {"int", {"VAR:INT32", CSimValue::int32(7)}},
        {"real", {"VAR:REAL32", CSimValue::real32(1.5f)}},
        {"bin", {"VAR:BIN", CSimValue::bin({0xff, 0xff})}},
        {"font", {"VAR:STRING", CSimValue::string("Courier")}},
        {"ip", {"VAR:STRING", CSimValue::string("10.0.0.5")}},
        {"mac", {"VAR:STRING", CSimValue::string("00:00:00:00:00:01")}},
        {"mac2", {"VAR:STRING", CSimValue::string("")}},
    };
    for (const auto& node : nodes) {
        if (!find(std::string("usr.var.") + node.first))
            add("usr.var", node.first, node.second.first, node.second.second);
    }
    setUnit("usr.var.real", "mm");
    if (!find("usr.data.fonts.arial"))
        addControllerFonts({"arial", "Courier"});
}

// Builds on the job selection fixture and adds the job "Weld". Each job gets its unnamed set as
// first child and a form in it, at "usr.job.A..UI" for job A, unless they exist.
void CNodeTree::loadJobFormFixture()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    loadJobSelectionFixture();
    for (const char* job : {"A", "B", "Weld"}) {
        const std::string path = std::string("usr.job.") + job;
        if (!find(path))
            add("usr.job", job, "JOB:Job");
        if (!find(path + "."))
            addNode(path, "", "VAR:SET", CSimValue(), 0);
        if (!find(path + "..UI"))
            add(path + ".", "UI", "VAR:TEXT", CSimValue::string("<ui version=\"4.0\"/>"));
    }
    // setFlags replaces the whole word, so both values are passed together. Of the three forms
    // this is the write-protected one.
    setFlags("usr.job.B..UI", 0x2 | kWriteProtectFlag);
}

// Makes the unnamed set if needed and puts the text at "<job>..description". A description that
// exists is kept, unlike the form in setJobForm, which is replaced.
void CNodeTree::addJobDescription(const std::string& jobPath, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find(jobPath + "."))
        addNode(jobPath, "", "VAR:SET", CSimValue(), 0);
    if (!find(jobPath + "..description"))
        add(jobPath + ".", "description", "VAR:STRING", CSimValue::string(text));
}

} // namespace QorSim
