#pragma once

#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSim {

// The controller's side of raw-lines job nodes: writing TRUE to a job's
// "..clear" empties its "..data", TRUE to "..create_from_subnodes" replaces
// "..data" with subnodesStream(). Each change of "..data" is stored and sent
// as "NodeModified" after the echo of the trigger write.
class CRawLinesTriggers
{
public:
    explicit CRawLinesTriggers(std::shared_ptr<CNodeTreeCommands> nodes);

    // Over loadRawLinesJobFixture: "usr.job.Lines" gets the BOOLEANs "clear"
    // and "create_from_subnodes" and the subnodes "Part1" and "Part2"
    // (JOB:Line); "usr.job.LinesNoCreate" (JOB:RawLines) has "..data" and
    // "..clear" only; "usr.job.Job1.RawLines" is a raw-lines job inside a job.
    void loadFixture(const std::vector<uint8_t>& data);

    // Another client writes a job's "..data": stored and notified.
    void writeAsOtherClient(const std::string& dataPath, const std::vector<uint8_t>& bytes);

    // The fixed rule for "create_from_subnodes": per JOB subnode k, one path
    // from (10k, 0, 0) to (10k, 10, 0), as big-endian words.
    static std::vector<uint8_t> subnodesStream(int subnodeCount);

    // The write observer: reacts to TRUE written to a trigger.
    void onWrite(int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value);

private:
    void replaceData(const std::string& dataPath, const std::vector<uint8_t>& bytes);

    std::shared_ptr<CNodeTreeCommands> m_nodes;
};

// Installs the triggers as the write observer of `writes`.
std::shared_ptr<CRawLinesTriggers> installRawLinesTriggers(std::shared_ptr<CNodeTreeCommands> nodes,
                                                           std::shared_ptr<CNodeSetCommands> writes);

} // namespace QorSim
