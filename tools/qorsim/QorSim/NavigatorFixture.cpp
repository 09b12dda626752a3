/*
 * Adds content to the node tree for browsing and load tests: a small fixed set of jobs, pens and
 * fonts, large jobs with many elements, and bursts of announced new nodes. The fixed set fills in
 * what is absent, except for the pens, which are rebuilt on each call.
 */
#include "QorSim/NodeTree.h"

namespace QorSim {

void CNodeTree::loadNavigatorFixture(int variant)
{
    // The mutex is recursive, so tree methods called from here can lock it again on the same
    // thread.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const auto ensure = [this](const std::string& parent, const std::string& name, const std::string& type) {
        if (!find(parent + "." + name))
            add(parent, name, type);
    };
    ensure("usr", "job", "VAR:SET");
    const auto job = [&](const std::string& parent, const std::string& name, const char* exec, bool modified) {
        const std::string path = parent + "." + name;
        // A job that exists is left as it is, including its exec and modified values.
        if (find(path))
            return;
        add(parent, name, "JOB:Job");
        addUnnamedSet(path);
        const std::string set = path + ".";
        add(set, "exec", "VAR:SELECT", CSimValue::string(exec));
        setSelectEntries(set + "exec", "normal\rskip\rneutral\rview only");
        add(set, "modified", "VAR:BOOLEAN", CSimValue::boolean(modified));
        add(set, "description", "VAR:STRING", CSimValue::string(name));
    };
    job("usr.job", "A", "normal", false);
    ensure("usr.job.A", "x", "JOB:Line");
    ensure("usr.job.A", "y", "JOB:Line");
    job("usr.job", "Single", "normal", false);
    job("usr.job", "J", "view only", true);
    job("usr.job", "S", "skip", false);
    // Nested below "S", which therefore has to be made first.
    job("usr.job.S", "c", "normal", false);

    ensure("usr", "pens", "VAR:SET");
    // Emptied so that loading another variant leaves no pens of the previous one.
    if (CSimNode* pens = find("usr.pens"))
        pens->children.clear();
    // Neither list is in alphabetical order, and "s2" is added before "s1", so a client that sorts
    // shows a different order from the tree's. Every variant but 1 uses the first list.
    const std::vector<const char*> first = {"zeta", "Alpha", "default", "bitmap", "beta"};
    const std::vector<const char*> second = {"default", "BITMAP", "Default", "b"};
    for (const char* pen : variant == 1 ? second : first) {
        add("usr.pens", pen, "VAR:SET");
        add(std::string("usr.pens.") + pen, "s2", "VAR:SET");
        add(std::string("usr.pens.") + pen, "s1", "VAR:SET");
    }

    ensure("usr", "data", "VAR:SET");
    ensure("usr.data", "fonts", "VAR:SET");
    for (const char* font : {"arial", "courier"})
        ensure("usr.data.fonts", font, "JOB:DFONT");
    if (!find("drv.Laser1"))
        loadDeviceFixture();
    ensure("stat", "job", "VAR:SET");
    // CJobSelection refuses each "JobSelect" with a NAK unless this variable exists.
    ensure("stat.job", "SelectedNode", "VAR:STRING");
}

void CNodeTree::addBulkJobNodes(int count)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!find("usr"))
        add("", "usr", "VAR:SET");
    if (!find("usr.job"))
        add("usr", "job", "VAR:SET");
    // Appended directly: add() compares every sibling's name, which is
    // quadratic for a job of tens of thousands of elements.
    const auto newJob = [this](const std::string& name) {
        add("usr.job", name, "JOB:Job");
        addUnnamedSet("usr.job." + name);
        return find("usr.job." + name);
    };
    // Does by hand what linking a node needs: a fresh id, the parent pointer and ownership by the
    // parent. Names are not checked, so the caller must keep them unique within a job and hold the
    // lock.
    const auto append = [this](CSimNode* job, const std::string& name) {
        auto node = std::make_unique<CSimNode>();
        node->name = name;
        node->typeText = "JOB:Line";
        node->id = m_nextId++;
        node->parent = job;
        job->children.push_back(std::move(node));
    };
    // Half the elements go into one job, the rest into jobs of up to 100. A count of 250 gives
    // "Big" with E0 to E124, "Bulk0" with E0 to E99 and "Bulk1" with E100 to E124. A count of 1
    // makes no "Big".
    const int big = count / 2;
    CSimNode* job = big > 0 ? newJob("Big") : nullptr;
    for (int i = 0; i < big && job; ++i)
        append(job, "E" + std::to_string(i));
    for (int i = 0; i < count - big; ++i) {
        if (i % 100 == 0)
            job = newJob("Bulk" + std::to_string(i / 100));
        if (job)
            append(job, "E" + std::to_string(i));
    }
}

// Returns how many nodes were both added and announced, which is 0 for an unknown parent. Each
// node gets its own announcement.
int CNodeTreeCommands::sendCreatedBurst(const std::string& parent, int count)
{
    std::string type;
    CSimValue value;
    if (!m_tree->nodeInfo(parent, type, value))
        return 0;
    const std::string childType = type.compare(0, 4, "JOB:") == 0 ? "JOB:Line" : "VAR:SET";
    int sent = 0;
    for (int i = 0, suffix = 0; i < count; ++i) {
        std::string name;
        // The suffix runs on across nodes, so names in use are skipped once: if "Burst0" exists,
        // the first new node is "Burst1".
        do
            name = "Burst" + std::to_string(suffix++);
        while (m_tree->exists(parent + "." + name));
        // Stops at the first node that cannot be added or whose announcement returns 0; in the
        // latter case the node stays in the tree but is not counted.
        if (m_tree->add(parent, name, childType) == -1 || notifyCreated({parent + "." + name}) == 0)
            break;
        ++sent;
    }
    return sent;
}

} // namespace QorSim
