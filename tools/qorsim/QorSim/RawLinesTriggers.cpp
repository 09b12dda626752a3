#include "QorSim/RawLinesTriggers.h"

#include <cstring>

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

void appendBigEndianWord(std::vector<uint8_t>& bytes, uint16_t word)
{
    bytes.push_back(uint8_t(word >> 8));
    bytes.push_back(uint8_t(word & 0xFF));
}

void appendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendBigEndianWord(bytes, uint16_t(bits >> 16));
    appendBigEndianWord(bytes, uint16_t(bits & 0xFFFF));
}

} // namespace

CRawLinesTriggers::CRawLinesTriggers(std::shared_ptr<CNodeTreeCommands> nodes) : m_nodes(std::move(nodes)) {}

void CRawLinesTriggers::loadFixture(const std::vector<uint8_t>& data)
{
    CNodeTree& tree = m_nodes->tree();
    tree.loadRawLinesJobFixture(data);
    tree.add("usr.job.Lines.", "clear", "VAR:BOOLEAN", CSimValue::boolean(false));
    tree.add("usr.job.Lines.", "create_from_subnodes", "VAR:BOOLEAN", CSimValue::boolean(false));
    tree.add("usr.job.Lines", "Part1", "JOB:Line");
    tree.add("usr.job.Lines", "Part2", "JOB:Line");
    tree.add("usr.job", "LinesNoCreate", "JOB:RawLines");
    tree.add("usr.job", "Job1", "JOB:Job");
    tree.add("usr.job.Job1", "RawLines", "JOB:RawLines");
    for (const std::string job : {"usr.job.LinesNoCreate", "usr.job.Job1.RawLines"}) {
        tree.addUnnamedSet(job);
        tree.add(job + ".", "data", "VAR:BIN", CSimValue::bin(data));
        tree.add(job + ".", "clear", "VAR:BOOLEAN", CSimValue::boolean(false));
    }
    tree.add("usr.job.Job1.RawLines.", "create_from_subnodes", "VAR:BOOLEAN", CSimValue::boolean(false));
}

std::vector<uint8_t> CRawLinesTriggers::subnodesStream(int subnodeCount)
{
    std::vector<uint8_t> bytes;
    for (int k = 0; k < subnodeCount; ++k) {
        appendBigEndianWord(bytes, 0x7426);
        for (float v : {10.0f * float(k), 0.0f, 0.0f})
            appendFloat(bytes, v);
        appendBigEndianWord(bytes, 0x7427);
        for (float v : {10.0f * float(k), 10.0f, 0.0f})
            appendFloat(bytes, v);
    }
    return bytes;
}

void CRawLinesTriggers::writeAsOtherClient(const std::string& dataPath, const std::vector<uint8_t>& bytes)
{
    replaceData(dataPath, bytes);
}

void CRawLinesTriggers::replaceData(const std::string& dataPath, const std::vector<uint8_t>& bytes)
{
    CNodeTree& tree = m_nodes->tree();
    if (!tree.setValue(dataPath, CSimValue::bin(bytes)))
        return;
    m_nodes->notifyModifiedById(tree.idOf(dataPath), TOBJ_BIN::fromBytes(bytes.data(), bytes.size()));
}

void CRawLinesTriggers::onWrite(int64_t nodeId, const TAGOBJECT* value)
{
    const auto* flag = tagCast<TOBJ_BOOLEAN>(value);
    if (!flag || !flag->value)
        return;
    CNodeTree& tree = m_nodes->tree();
    const std::string path = tree.pathOf(nodeId);
    std::string job;
    if (pathEndsWith(path, "..clear")) {
        job = path.substr(0, path.size() - std::strlen("..clear"));
        replaceData(job + "..data", {});
    } else if (pathEndsWith(path, "..create_from_subnodes")) {
        job = path.substr(0, path.size() - std::strlen("..create_from_subnodes"));
        int jobs = 0;
        for (const std::string& child : tree.childNames(job)) {
            std::string type;
            CSimValue ignored;
            if (!child.empty() && tree.nodeInfo(job + "." + child, type, ignored) && type.compare(0, 4, "JOB:") == 0)
                ++jobs;
        }
        replaceData(job + "..data", subnodesStream(jobs));
    }
}

std::shared_ptr<CRawLinesTriggers> installRawLinesTriggers(std::shared_ptr<CNodeTreeCommands> nodes,
                                                           std::shared_ptr<CNodeSetCommands> writes)
{
    auto triggers = std::make_shared<CRawLinesTriggers>(std::move(nodes));
    std::weak_ptr<CRawLinesTriggers> weak = triggers;
    writes->setWriteObserver([weak](int64_t nodeId, const TAGOBJECT* value) {
        if (auto alive = weak.lock())
            alive->onWrite(nodeId, value);
    });
    return triggers;
}

} // namespace QorSim
