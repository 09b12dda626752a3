#pragma once

#include "QorSim/SessionCommands.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSim {

class CNodeTree;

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
// "Z Circles", "Squares", "Z Diagonal", "Z Volume Level"; for "Testmark3D"
// also "zVolume.continue"). The job's path, empty for any other name.
// A maker for CSpecialJobAnnouncer.
std::string makeCorrectionSpecialJob(CNodeTree& tree, const std::string& name);

} // namespace QorSim
