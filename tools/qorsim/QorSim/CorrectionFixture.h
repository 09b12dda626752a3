#pragma once

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace QorSim {

class CJobRun;
class CNodeSetCommands;
class CNodeTree;
class CNodeTreeCommands;

// The features of a controller that corrects its scan field, besides
// "XMLJobFileFormat" and "CorrectionGrid".
struct CCorrectionFeatures
{
    // "CorrectionUpdate" flags: bit 0 2D flat field, bit 1 3D cartesian with
    // flat field lens, bit 2 2D dynamic flat field, bit 3 3D cartesian field
    // correction. Negative: no "CorrectionUpdate" at all.
    int32_t correctionFlags = 0xb;
    bool xmlDataLoad = true;               // "XMLDataLoad"
    bool improve = false;                  // "ImproveSFC"
    bool modeChangeWithoutRestart = false; // "SFCModeChangeNoFwRestartNeeded"
    bool dataChangeWithoutRestart = false; // "SFCDataChangeNoFwRestartNeeded"

    std::vector<CSimFeature> list() const;
};

// The correction types "dev.dist_xy.config" offers, in its order.
std::vector<std::string> correctionTypes();
// The correction device "dev.dist_xy" with its SELECT "config" at `type`
// (kept when present, its value then set).
void addCorrectionDevice(CNodeTree& tree, const std::string& type = "2D with flat field lens");

// Two devices "Fiber0" and "Fiber1" of the laser driver "drv.FiberLaser"
// (classification "Laser"), the first `active` of them active. With `pens`
// the default pen has a section per device ("usr.pens.default.Fiber0": REAL32
// "Power", INT32 "Frequency"); with `linePar` it has "usr.pens.default.linepar"
// (REAL64 "MarkSpeed" and "JumpSpeed").
void addCorrectionLasers(CNodeTree& tree, int active, bool pens = true, bool linePar = true);

// The special jobs of the scan-field correction as the firmware makes them:
// "usr.job.SpecialJob.<name>" for "Pincushion", "Testmark3D" and
// "TestmarkImprove", their variables in the unnamed set (the SELECT "mode" of
// "Z Circles", "Squares", "Z Diagonal", "Z Volume Level"; for "Pincushion"
// the BOOLEANs "tmsq.BypassCOR0" and "tmsq.BypassCOR1", for "Testmark3D"
// "zVolume.continue", "squares.bypassCorrection" and "squares.calculate",
// which CCorrectionFirmware answers with a squares calculation, and
// "calcZmap", which it answers with a Z-mapping calculation; for
// "TestmarkImprove" the grid's INT32 "tmgs.lines" (57, 2..1001) and REAL32
// "tmgs.size" (100 mm, 1..1000)). The job's path, empty
// for any other name. A maker for CSpecialJobAnnouncer.
std::string makeCorrectionSpecialJob(CNodeTree& tree, const std::string& name);
// The same jobs from an older firmware whose "Pincushion" has only "tmsq.BypassCOR0".
std::string makeOneFlagCorrectionSpecialJob(CNodeTree& tree, const std::string& name);

// What the 2D correction pages bind (and the correction device when missing):
// below "dev.dist_xy" the REAL32 "tdy" and "zvh" (mm), the SELECT
// "m_rt8.scannerGeometry", the INT32 "num_sqr", "mrk_sqr" and "msr_sqr", the
// six measured REAL32 "x_ext1" ... "y_int1" (mm), the SELECT
// "correctionAlgorithm" ("Parabola trapezoid", "Parabola average"), the
// BOOLEAN "calc_2D", the STRINGs "calcStatus", "m_rt8.tbl" and "dst_name"
// (`dstName`), the INT32 "calcProgress" (kSquaresProgressMin..Max) and
// the REAL32 "import.coeffSubframe0" ... "7" (%); the focus measurements'
// STRINGs "m_zmd.zmp_text" (2D) and "m_zmd.zmv_text" (3D), the Z mapping's
// STRING "m_zmd.zmap_text" and its BOOLEAN "m_zmd.calc" (empty and FALSE
// unless present); the nodes of addCorrectionNodes; the SELECT "dev.head.config.rotation" (deg); and, with
// `penSpeeds`, the default pen's REAL32 "linepar.common.speed_m" and
// "linepar.open.speed_j" (mm/s).
void addCorrectionRoadNodes(CNodeTree& tree, const std::string& dstName = std::string(), bool penSpeeds = true);
constexpr int kSquaresProgressMin = 0;
constexpr int kSquaresProgressMax = 20;
// The squares calculation's log in "calcStatus": the first line while it
// runs, the result lines appended at its end. Markup in the first line makes
// a label that guesses the format take the log for rich text.
constexpr const char* kSquaresLogStart = "<b>Fitting squares</b>\n";
constexpr const char* kSquaresLogResult = "msr 1 err<sup>2</sup> 0.01\nX Galvo Offset 0.2 < 1\n";

// The texts of the Z-mapping calculation in "calcStatus": while it runs and
// at its end; those of taking the mapping over likewise.
constexpr const char* kZMappingStatusStart = "Calculating Z mapping...";
constexpr const char* kZMappingStatusDone = "Z mapping complete";
constexpr const char* kZMappingApplyStart = "Applying Z mapping...";
constexpr const char* kZMappingApplyDone = "Z mapping applied";

// The session's "ND_OpPerms" of a correction controller: a node whose flags
// carry CNodeTree::kWriteProtectFlag may not be modified; all else is allowed.
std::vector<std::pair<std::string, std::vector<int32_t>>> correctionPermissions();

// The Z mapping that the firmware derives from a focus text ("[Common]" with
// "Zmin" and "Zmax", "[Length]", "[Angle]"): one row per measured circle
// (angle not 0), its length and the translator Zmin + (Zmax - Zmin) ×
// angle / 360, as "[Length]" and "[Translator]" lines with 3 decimals.
std::string zMappingFromFocusText(const std::string& focusText);

// Every variable of a flat correction file below "dev.dist_xy": those of
// addCorrectionRoadNodes (without the pen speeds), the SELECT "mode" at
// `mode` ("Distortion" or "Correction 65x65"), the SELECT "opt_path" at
// "Processing laser" and the REAL32 "clip_max" (100 %).
void addCorrectionFileNodes(CNodeTree& tree, const std::string& dstName = std::string(),
                            const std::string& mode = "Distortion");

// The hand-shake of the volume test mark for `run`: a run of "Testmark3D"
// in mode "Z Volume Level" marks "zVolume.numSteps" planes; after each but
// the last it sets "zVolume.actZheight" (planes marked × "zVolume.zDelta")
// and "zVolume.actTargetDist" ("dev.dist_xy.tdy" less the height), then
// "zVolume.continue" FALSE, and waits until "continue" is TRUE or the job is
// aborted. Each change is announced with "NodeModified".
void addVolumeSteps(CJobRun& run, std::shared_ptr<CNodeTreeCommands> nodes);

// A correction as "XMLDump" of "<DISTORTION>" answers it (for CDataState::setXmlText).
std::string correctionXml();

// The firmware's side of the correction pages' writes. Every accepted write
// is recorded (path and value as text: "TRUE"/"FALSE", numbers, texts) and a
// BOOLEAN, INT32 or REAL value is stored in the tree. "dev.dist_xy.calc_2D"
// set TRUE runs the 2D calculation: "calcStatus" reads "Calculating...", and
// after the calculation time "calc_2D" is FALSE again and "calcStatus" reads
// "Calculation complete", each change announced with "NodeModified". A
// special job's "squares.calculate" set TRUE runs the squares calculation:
// "calcProgress" steps from its minimum to its maximum, "calcStatus" gets
// the log lines kSquaresLogStart and kSquaresLogResult and the variable is
// FALSE again after the calculation time. A special job's "zCircles.calculate"
// set TRUE runs the Z map calculation: after the calculation time
// "dev.dist_xy.m_rtz2.hasZMap" is TRUE and the variable FALSE again. A
// special job's "calcZmap" set TRUE runs the Z-mapping calculation:
// "calcStatus" reads kZMappingStatusStart, and after the calculation time
// "dev.dist_xy.m_zmd.zmap_text" holds zMappingFromFocusText of "m_zmd.zmv_text"
// (correction type "3D cartesian field correction") or of "m_zmd.zmp_text"
// (any other), "calcStatus" reads kZMappingStatusDone and the variable is
// FALSE again. "dev.dist_xy.m_zmd.calc" set TRUE takes the mapping over: its
// flags get CNodeTree::kWriteProtectFlag (see correctionPermissions) and
// "calcStatus" reads kZMappingApplyStart; after the calculation time it is
// FALSE, "calcStatus" reads kZMappingApplyDone and the flag is gone. Each
// change is announced with "NodeModified". Takes the write observer; goes
// before the simulator.
class CCorrectionFirmware
{
public:
    CCorrectionFirmware(std::shared_ptr<CNodeTreeCommands> nodes, std::shared_ptr<CNodeSetCommands> writes);
    ~CCorrectionFirmware();
    CCorrectionFirmware(const CCorrectionFirmware&) = delete;
    CCorrectionFirmware& operator=(const CCorrectionFirmware&) = delete;

    void setCalculationTime(std::chrono::milliseconds time);
    // While held, no calculation ends, however long it is due: a test sees
    // the state during a calculation for sure, then lets it end.
    void holdCalculations(bool held);
    // (path, value) of every accepted write, in order.
    std::vector<std::pair<std::string, std::string>> writes() const;
    void clearWrites();
    int calculations() const;

private:
    void observe(int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value);
    void set(const std::string& path, const CSimValue& value);
    void run();

    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::shared_ptr<CNodeSetCommands> m_writes;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::milliseconds m_calculationTime{200};
    std::vector<std::pair<std::string, std::string>> m_written;
    // When each calculation ends; the squares calculation names its job variable.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> m_due;
    int m_calculations = 0;
    bool m_stopping = false;
    bool m_held = false;
    std::thread m_thread;
};

} // namespace QorSim
