#pragma once

#include "QorSim/DefaultCommands.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSim {

class CDemoCorrection;
class CDeviceCommands;
class CJobRun;
class CJobSelection;
class CNodeSetCommands;
class CNodeTree;
class CNodeTreeCommands;
class CPlcStateCommands;
class CRawLinesTriggers;
class CSimulator;
class CSpecialJobAnnouncer;

// A controller to show the program with: the jobs "usr.job.Logo" (ring, star
// and frame, selected), "usr.job.SerialNumber" (text), "usr.job.Grid" (view
// only) and the raw-lines job "usr.job.Lines" with line data; pens with colour,
// width and a section per device; the fonts "Sans", "Serif" and "Mono"; the
// active devices "Laser1" (driver "FiberLaser") and "ScanHead1" (driver
// "GalvoScanner"); a GUI resource file when one was built; signal-stream
// channels with live data and integer time stamps; the scan-field correction
// ("dev.dist_xy.config" at 2D, "CorrectionUpdate" for all three types,
// "ImproveSFC", "SFCModeChangeNoFwRestartNeeded", the default pen's
// "linepar" and the special jobs of the correction wizard). The PLC state word follows the controller:
// DEVICES_AWAKE and SYSTEM_READY always, DEVICES_READY while every device is
// active, JOB_READY while besides a job is selected and none runs; "MarkStart"
// runs the selected job for kRunDuration, "MarkAbort" ends it. The correction
// runs as CDemoCorrection describes; a measuring device kMeasuringDevice
// stands on the controller's address ("sys.IpEth1"); the help files of the
// board type "Board Model C" are served when they were built.
class CDemoController
{
public:
    static constexpr uint32_t kDevicesAwake = 0x1;
    static constexpr uint32_t kDevicesReady = 0x4;
    static constexpr uint32_t kSystemReady = 0x4000;
    static constexpr std::chrono::milliseconds kRunDuration{4000};
    // "demo-1.0", followed by a digest of the demo's resource and help
    // sources when the build has them: the program caches a controller's GUI
    // resource and help by build name, so a changed demo must not be taken
    // for the one a user ran before.
    static const char* const kFirmwareBuild;

    // Installs on a simulator that has the default commands and no node tree yet.
    CDemoController(CSimulator& simulator, const CDefaultCommands& commands);
    ~CDemoController();
    CDemoController(const CDemoController&) = delete;
    CDemoController& operator=(const CDemoController&) = delete;

    // The demo's tree, built on its own.
    static void loadTree(CNodeTree& tree);
    // The marking lines of "usr.job.Logo" (what "JobGetLines" streams), as words.
    static std::vector<uint16_t> logoLines();
    // The "Logo" job's elements: a square frame of the given side, a ring, a star.
    static std::vector<uint16_t> frameLines(uint16_t pen, float side);
    static std::vector<uint16_t> ringLines();
    static std::vector<uint16_t> starLines();
    // The serial number's text element: the outline of the line of text it
    // fills (the demo draws no glyphs), 45 by 5 mm on the origin.
    static std::vector<uint16_t> textLines();
    // The compiled GUI resource file served, or empty when none was built.
    static std::string guiResourcePath();
    // The folder of the demo's resource sources (forms, icons, "gui.qrc"),
    // for tests that build a changed resource file from them.
    static std::string guiResourceSources();
    // Serves another file as the demo's GUI resource file (a damaged or a
    // hostile one); false when the file cannot be read.
    bool serveGuiResource(const std::string& path);
    // The help files served ("qch", "qhc"), or empty when none were built.
    static std::string helpFilePath(const std::string& kind);
    // Serves the folder's "demo.qch" and "demo.qhc" as the demo's help (a
    // hostile one); false when either cannot be read.
    bool serveHelpFiles(const std::string& folder);
    // The measuring device, whose stream comes from the controller's address.
    static constexpr const char* kMeasuringDevice = "QMD1";

    void setRunDuration(std::chrono::milliseconds duration);
    CNodeTree& tree();
    uint32_t plcWord() const;

private:
    // What the command handlers share; they may outlive this object.
    struct State;

    std::shared_ptr<State> m_state;
    CDefaultCommands m_commands;
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::shared_ptr<CNodeSetCommands> m_writes;
    std::shared_ptr<CDeviceCommands> m_devices;
    std::shared_ptr<CRawLinesTriggers> m_triggers;
    std::shared_ptr<CPlcStateCommands> m_plc;
    std::unique_ptr<CJobSelection> m_selection;
    std::unique_ptr<CJobRun> m_run;
    std::unique_ptr<CSpecialJobAnnouncer> m_specialJobs;
    std::unique_ptr<CDemoCorrection> m_correction;
};

} // namespace QorSim
