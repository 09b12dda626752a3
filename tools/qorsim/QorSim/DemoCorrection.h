#pragma once

#include "QorSim/CorrectionGridFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSim {

class CCorrectionFirmware;
class CCorrectionState;
class CDataState;
class CDumpCommands;
class CNodeSetCommands;
class CNodeTree;
class CNodeTreeCommands;
class CSessionState;
class CSimulator;

// The demo controller's scan-field correction firmware: it runs the
// calculations of the correction pages (CCorrectionFirmware), keeps its
// correction as two tables "dev.dist_xy.tbl.ch0_data" (X) and "ch1_data" (Y)
// of 65 × 65 signed 24-bit big-endian offsets (in 2^-23 of the half field),
// which the 2D calculation ("calc_2D" set TRUE) makes anew from the measured
// squares, and answers on their behalf:
// - "GetCorrectionGrid": the grid of the tables, 65 × 65 samples of three
//   values (X, Y, Z in 2^-31 of the full range) on one plane for a 2D
//   correction, on kPlanes3D planes for a 3D one;
// - "XMLDump" of "<DISTORTION>": dumpXml; "LoadDataXml" of such a text:
//   loadXml, refused with a NAK when it is malformed or names nothing of the
//   correction;
// - "ND_QorDump" of a node below "dev.dist_xy": the node's text dump;
// - "ExecScript": the correction scripts (table backups, CCorrectionState).
// Every other dump and load goes to the handler that was there before.
class CDemoCorrection
{
public:
    static constexpr int kSamples = 65;
    static constexpr int kPlanes3D = 3;

    // After the node, write and data commands are installed.
    CDemoCorrection(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                    std::shared_ptr<CNodeSetCommands> writes, std::shared_ptr<CDataState> data,
                    std::shared_ptr<CSessionState> session);
    ~CDemoCorrection();
    CDemoCorrection(const CDemoCorrection&) = delete;
    CDemoCorrection& operator=(const CDemoCorrection&) = delete;

    CCorrectionFirmware& firmware();

    // The tables of a pincushion correction of strength `k` (the demo's
    // lens bends the field's edges inwards by k of the half field).
    static std::vector<uint8_t> table(double k, bool yAxis);
    // Replaces the correction's tables with those of strength `k`.
    static void setTables(CNodeTree& tree, double k);
    // The strength the 2D calculation derives from the measured squares:
    // how far the mean outer extent exceeds the inner one, relative to it.
    static double measuredStrength(const CNodeTree& tree);
    // The grid's shape for the correction type in "dev.dist_xy.config", and
    // its value k of the sample at (x, y, z) from the tables.
    static CCorrectionGridShape gridShape(const CNodeTree& tree);
    static int32_t gridValue(const CNodeTree& tree, int x, int y, int z, int k);

    // The correction as its XML dump: below the root "DISTORTION" a "node"
    // element per set (attribute "name", its path) with a "var" element per
    // variable (attributes "name" and "type", the value as text, BIN as hex).
    static std::string dumpXml(const CNodeTree& tree);
    // Sets the variables of such a dump that the correction has (nothing
    // else, and no trigger of a calculation); the paths set, in order. False,
    // with nothing set, when the text is no such dump.
    static bool loadXml(CNodeTree& tree, const std::string& text, std::vector<std::string>& changed);

private:
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::shared_ptr<CDumpCommands> m_dumps;
    std::shared_ptr<CCorrectionState> m_scripts;
    std::unique_ptr<CCorrectionFirmware> m_firmware;
};

} // namespace QorSim
