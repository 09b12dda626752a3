#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorSim {

class CSimulator;
class CNodeTree;
class CSessionState;

// The scan-field correction of the simulated controller: the tables below
// "dev.dist_xy.tbl." (12,675 bytes each), the scales "dev.dist_xy.field_scale"
// and "dev.dist_xy.lh_scale", the second head's "dev.dist_xy_2" and the
// switch "dev.flash.WriteNow".
class CCorrectionState
{
public:
    static constexpr size_t TABLE_BYTES = 65 * 65 * 3;

    // The bytes of a table by its script name ("ch0_data", ...), empty when absent.
    std::vector<uint8_t> table(const std::string& name) const;
    // Sets the bytes the scripts see of a table (a controller whose tables also change otherwise).
    void setTable(const std::string& name, std::vector<uint8_t> bytes);
    // The six names of each "concat_xft" run, in order.
    std::vector<std::vector<std::string>> concatenations() const;
    // While set, every "concat_xft" script is refused with a NAK and not recorded.
    void setConcatenationRefused(bool refused);

private:
    friend std::shared_ptr<CCorrectionState> installCorrectionCommands(CSimulator&, std::shared_ptr<CNodeTree>,
                                                                       std::shared_ptr<CSessionState>);
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<uint8_t>> m_tables;
    std::vector<std::vector<std::string>> m_concatenations;
    bool m_refuseConcatenation = false;
};

// Adds the correction nodes to the tree with these scales; each head also
// gets its REAL32 geometry "rotation", "x_offset", "y_offset" (all 0) and
// "x_field", "y_field" (both the field scale).
void addCorrectionNodes(CNodeTree& tree, float fieldScale, float lhScale);

// Replaces "ExecScript" with a handler that records every script in the
// session state and runs the correction statements it knows, one per line:
// node_exists/create_node, resize_bin, copy_xft (backup, source) and
// concat_xft (six tables, all of which must exist). A statement on a missing
// table is refused with a NAK; other scripts are acknowledged.
std::shared_ptr<CCorrectionState> installCorrectionCommands(CSimulator& simulator, std::shared_ptr<CNodeTree> tree,
                                                            std::shared_ptr<CSessionState> session);

} // namespace QorSim
