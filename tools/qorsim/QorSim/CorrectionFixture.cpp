/*
 * Builds the nodes of a simulated scan-field correction (device, lasers, pens, special jobs) and
 * plays the firmware's part in its calculations. CCorrectionFirmware is told of each node write,
 * mirrors simple values into the tree and, when a trigger is set to TRUE, queues a calculation
 * with a due time. Its worker thread takes the queue in order, publishes results and status
 * through the tree, and resets the trigger. Both sides share the queue and the write record under
 * one mutex, which is released before nodes are changed and clients notified. The special job has
 * to be built before its triggers and step variables can be used.
 */
#include "QorSim/CorrectionFixture.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/JobRun.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace QorSim {

std::vector<CSimFeature> CCorrectionFeatures::list() const
{
    std::vector<CSimFeature> features = {{"XMLJobFileFormat", 2, 0}, {"CorrectionGrid", 1, 0}};
    if (xmlDataLoad)
        features.push_back({"XMLDataLoad", 1, 0});
    // Zero is a valid flag value and still lists the feature; only a negative one leaves it out.
    if (correctionFlags >= 0)
        features.push_back({"CorrectionUpdate", 1, correctionFlags});
    if (improve)
        features.push_back({"ImproveSFC", 1, 0});
    if (modeChangeWithoutRestart)
        features.push_back({"SFCModeChangeNoFwRestartNeeded", 1, 0});
    if (dataChangeWithoutRestart)
        features.push_back({"SFCDataChangeNoFwRestartNeeded", 1, 0});
    return features;
}

std::vector<std::string> correctionTypes()
{
    // The order matters: CCorrectionFirmware::run() takes the last entry as the type whose Z map
    // comes from the volume measurements.
    return {"2D with flat field lens", "3D cartesian with flat field lens", "3D cartesian field correction"};
}

void addCorrectionDevice(CNodeTree& tree, const std::string& type)
{
    // Can be called again on the same tree: missing nodes are added from the top down, and if the
    // selection already exists only its value changes.
    if (!tree.exists("dev"))
        tree.add("", "dev", "VAR:SET");
    if (!tree.exists("dev.dist_xy"))
        tree.add("dev", "dist_xy", "VAR:SET");
    if (!tree.exists("dev.dist_xy.config")) {
        tree.add("dev.dist_xy", "config", "VAR:SELECT", CSimValue::string(type));
        // Select entries form one string separated by carriage returns, with none in front of the
        // first entry.
        std::string entries;
        for (const std::string& entry : correctionTypes())
            entries += (entries.empty() ? "" : "\r") + entry;
        tree.setSelectEntries("dev.dist_xy.config", entries);
    } else {
        tree.setValue("dev.dist_xy.config", CSimValue::string(type));
    }
}

void addCorrectionLasers(CNodeTree& tree, int active, bool pens, bool linePar)
{
    const std::vector<std::string> devices = {"Fiber0", "Fiber1"};
    // The first `active` devices count as active: 1 gives Fiber0 only, 0 gives neither, 2 or more
    // gives both.
    for (size_t i = 0; i < devices.size(); ++i)
        tree.addDevice("FiberLaser", devices[i], int(i) < active);
    tree.add("drv.FiberLaser", "Classification", "VAR:STRING", CSimValue::string("Laser"));
    // With neither option the tree gets no pen nodes from here at all.
    if (!pens && !linePar)
        return;
    if (!tree.exists("usr"))
        tree.add("", "usr", "VAR:SET");
    if (!tree.exists("usr.pens"))
        tree.add("usr", "pens", "VAR:SET");
    if (!tree.exists("usr.pens.default"))
        tree.add("usr.pens", "default", "VAR:SET");
    if (pens) {
        for (const std::string& device : devices) {
            const std::string section = "usr.pens.default." + device;
            tree.add("usr.pens.default", device, "VAR:SET");
            tree.add(section, "Power", "VAR:REAL32", CSimValue::real32(50.0f));
            tree.add(section, "Frequency", "VAR:INT32", CSimValue::int32(20000));
        }
    }
    if (linePar) {
        tree.add("usr.pens.default", "linepar", "VAR:SET");
        tree.add("usr.pens.default.linepar", "MarkSpeed", "VAR:REAL64", CSimValue::real64(1000.0));
        tree.add("usr.pens.default.linepar", "JumpSpeed", "VAR:REAL64", CSimValue::real64(4000.0));
    }
}

namespace {

// The radius of the circles of the 2D focus test mark along a quadrant's
// diagonal, as the firmware lays them out: the first circle on the origin,
// the last touching the quadrant's far corner, `percent` of the room each.
float diagonalCircleRadius(int circles, double percent)
{
    constexpr double quadrantSide = 160.0;
    const double diagonal = quadrantSide * std::sqrt(2.0);
    const double share = percent / 100.0;
    // Counted in half slots along the diagonal: the first circle sits on the origin and takes one,
    // each further circle two, and the last term allows for the corner. For 9 circles at 50
    // percent this is 17 + 0.5 * 0.414 = 17.207, so the radius is 0.5 * 226.27 / 17.207 = 6.575
    // mm. Counts below 1 are taken as 1, which keeps the divisor positive.
    const double slots = 2.0 * std::max(circles, 1) - 1.0 + share * (std::sqrt(2.0) - 1.0);
    return float(share * diagonal / slots);
}

// A variable below `parent` (a set, or a job's unnamed set "<job>.") with
// its unit and range.
void addVariable(CNodeTree& tree, const std::string& parent, const std::string& name, const std::string& type,
                 const CSimValue& value, const std::string& unit, float minimum, float maximum)
{
    tree.add(parent, name, type, value);
    const std::string path = parent + "." + name;
    if (!unit.empty())
        tree.setUnit(path, unit);
    // Equal bounds mean no range; the calculated values such as "circleSizeAct" pass 0 and 0 for
    // this.
    if (minimum < maximum)
        tree.setRange(path, minimum, maximum);
}

// The focus test marks' variables of "Testmark3D" below its unnamed set.
void addFocusJobVariables(CNodeTree& tree, const std::string& variables)
{
    addVariable(tree, variables, "dpm", "VAR:INT32", CSimValue::int32(36), "", 4.0f, 360.0f);
    addVariable(tree, variables, "dottime", "VAR:REAL32", CSimValue::real32(1.0f), "ms", 0.0f, 100.0f);
    tree.add(variables, "zCircles", "VAR:SET");
    tree.add(variables + ".zCircles", "calculate", "VAR:BOOLEAN", CSimValue::boolean(false));
    tree.add(variables, "calcZmap", "VAR:BOOLEAN", CSimValue::boolean(false));

    // `variables` already ends with the dot of the unnamed set, so the path holds two dots in a
    // row, as in "usr.job.SpecialJob.Testmark3D..zDiagonal".
    const std::string diagonal = variables + ".zDiagonal";
    tree.add(variables, "zDiagonal", "VAR:SET");
    addVariable(tree, diagonal, "quadrant", "VAR:INT32", CSimValue::int32(1), "", 1.0f, 4.0f);
    addVariable(tree, diagonal, "numCircles", "VAR:INT32", CSimValue::int32(9), "", 1.0f, 50.0f);
    addVariable(tree, diagonal, "markCircles", "VAR:INT32", CSimValue::int32(4), "", 0.0f, 50.0f);
    addVariable(tree, diagonal, "circleSize", "VAR:REAL32", CSimValue::real32(50.0f), "%", 1.0f, 100.0f);
    // Has to agree with the defaults of numCircles and circleSize above. Later writes to either
    // one make CCorrectionFirmware::observe() calculate it again.
    addVariable(tree, diagonal, "circleSizeAct", "VAR:REAL32", CSimValue::real32(diagonalCircleRadius(9, 50.0)),
                "mm", 0.0f, 0.0f);
    addVariable(tree, diagonal, "zmin", "VAR:REAL32", CSimValue::real32(-10.0f), "mm", -100.0f, 100.0f);
    addVariable(tree, diagonal, "zmax", "VAR:REAL32", CSimValue::real32(10.0f), "mm", -100.0f, 100.0f);
    tree.add(diagonal, "preMark", "VAR:BOOLEAN", CSimValue::boolean(false));

    // The set itself is not added here; makeCorrectionSpecialJob adds "zVolume" before it calls
    // this function.
    const std::string volume = variables + ".zVolume";
    addVariable(tree, volume, "numSteps", "VAR:INT32", CSimValue::int32(1), "", 1.0f, 20.0f);
    addVariable(tree, volume, "zDelta", "VAR:REAL32", CSimValue::real32(5.0f), "mm", 0.0f, 100.0f);
    addVariable(tree, volume, "zmin", "VAR:REAL32", CSimValue::real32(-10.0f), "mm", -100.0f, 100.0f);
    addVariable(tree, volume, "zmax", "VAR:REAL32", CSimValue::real32(10.0f), "mm", -100.0f, 100.0f);
    addVariable(tree, volume, "circleSize", "VAR:REAL32", CSimValue::real32(20.0f), "mm", 0.0f, 100.0f);
    addVariable(tree, volume, "actZheight", "VAR:REAL32", CSimValue::real32(0.0f), "mm", 0.0f, 0.0f);
    addVariable(tree, volume, "actTargetDist", "VAR:REAL32", CSimValue::real32(250.0f), "mm", 0.0f, 0.0f);
}

} // namespace

std::string makeCorrectionSpecialJob(CNodeTree& tree, const std::string& name)
{
    // An unknown name gives an empty path and leaves the tree untouched.
    if (name != "Pincushion" && name != "Testmark3D" && name != "TestmarkImprove")
        return {};
    if (!tree.exists("usr"))
        tree.add("", "usr", "VAR:SET");
    if (!tree.exists("usr.job"))
        tree.add("usr", "job", "VAR:SET");
    if (!tree.exists("usr.job.SpecialJob"))
        tree.add("usr.job", "SpecialJob", "JOB:Job");
    const std::string path = "usr.job.SpecialJob." + name;
    // A job of the same name is dropped and built anew, so values changed earlier fall back to the
    // defaults below.
    if (tree.exists(path))
        tree.remove(path);
    // A negative result of either call means failure and ends with an empty path. The job needs
    // its unnamed set first, as all variables hang below it.
    if (tree.add("usr.job.SpecialJob", name, "JOB:" + name) < 0 || tree.addUnnamedSet(path) < 0)
        return {};
    // The trailing dot names the unnamed set; adding ".mode" to it gives
    // "usr.job.SpecialJob.Pincushion..mode".
    const std::string variables = path + ".";
    tree.add(variables, "mode", "VAR:SELECT", CSimValue::string("Z Circles"));
    tree.setSelectEntries(variables + ".mode", "Z Circles\rSquares\rZ Diagonal\rZ Volume Level");
    if (name == "Pincushion") {
        tree.add(variables, "tmsq", "VAR:SET");
        tree.add(variables + ".tmsq", "BypassCOR0", "VAR:BOOLEAN", CSimValue::boolean(false));
        tree.add(variables + ".tmsq", "BypassCOR1", "VAR:BOOLEAN", CSimValue::boolean(false));
    }
    if (name == "Testmark3D") {
        tree.add(variables, "zVolume", "VAR:SET");
        tree.add(variables + ".zVolume", "continue", "VAR:BOOLEAN", CSimValue::boolean(false));
        tree.add(variables, "squares", "VAR:SET");
        tree.add(variables + ".squares", "bypassCorrection", "VAR:BOOLEAN", CSimValue::boolean(false));
        tree.add(variables + ".squares", "calculate", "VAR:BOOLEAN", CSimValue::boolean(false));
        // Comes after "zVolume" is added, since the function puts further variables into that set.
        addFocusJobVariables(tree, variables);
    }
    if (name == "TestmarkImprove") {
        tree.add(variables, "tmgs", "VAR:SET");
        tree.add(variables + ".tmgs", "lines", "VAR:INT32", CSimValue::int32(57));
        tree.add(variables + ".tmgs", "size", "VAR:REAL32", CSimValue::real32(100.0f));
        tree.setRange(variables + ".tmgs.lines", 2.0f, 1001.0f);
        tree.setRange(variables + ".tmgs.size", 1.0f, 1000.0f);
    }
    return path;
}

std::string makeOneFlagCorrectionSpecialJob(CNodeTree& tree, const std::string& name)
{
    const std::string path = makeCorrectionSpecialJob(tree, name);
    // A job that could not be built has an empty path, which must not be extended to a node path.
    // Names other than "Pincushion" give the same job as makeCorrectionSpecialJob.
    if (name == "Pincushion" && !path.empty())
        tree.remove(path + "..tmsq.BypassCOR1");
    return path;
}

namespace {

void addReal(CNodeTree& tree, const std::string& parent, const std::string& name, float value,
             const std::string& unit, float minimum, float maximum)
{
    const std::string path = parent + "." + name;
    // A node that is already there keeps its value, while unit and range are set on every call.
    // This lets the road nodes be laid over a tree that other helpers have begun.
    if (!tree.exists(path))
        tree.add(parent, name, "VAR:REAL32", CSimValue::real32(value));
    tree.setUnit(path, unit);
    tree.setRange(path, minimum, maximum);
}

void addInt(CNodeTree& tree, const std::string& parent, const std::string& name, int32_t value, float minimum,
            float maximum)
{
    const std::string path = parent + "." + name;
    // Keeps an existing value, as addReal does, and renews only the range.
    if (!tree.exists(path))
        tree.add(parent, name, "VAR:INT32", CSimValue::int32(value));
    tree.setRange(path, minimum, maximum);
}

void addSelect(CNodeTree& tree, const std::string& parent, const std::string& name, const std::string& entries,
               const std::string& value)
{
    const std::string path = parent + "." + name;
    // An existing selection keeps its value even when the entries are replaced; a caller that
    // needs a certain value has to set it afterwards.
    if (!tree.exists(path))
        tree.add(parent, name, "VAR:SELECT", CSimValue::string(value));
    tree.setSelectEntries(path, entries);
}

void addSet(CNodeTree& tree, const std::string& parent, const std::string& name)
{
    // An empty parent stands for the root, where the path is the bare name without a leading dot.
    if (!tree.exists(parent.empty() ? name : parent + "." + name))
        tree.add(parent, name, "VAR:SET");
}

} // namespace

void addCorrectionRoadNodes(CNodeTree& tree, const std::string& dstName, bool penSpeeds)
{
    // Adds only what is missing, so it can follow the other helpers or stand alone. The device
    // comes first because addCorrectionNodes hangs its nodes below "dev".
    if (!tree.exists("dev.dist_xy.config"))
        addCorrectionDevice(tree);
    // "lh_scale" stands for the whole group: when it is missing, addCorrectionNodes adds the
    // scales, geometry and tables of both heads.
    if (!tree.exists("dev.dist_xy.lh_scale"))
        addCorrectionNodes(tree, 1.0f, 0.9f);
    tree.setRange("dev.dist_xy.lh_scale", 0.5f, 1.0f);
    const std::string device = "dev.dist_xy";
    addReal(tree, device, "tdy", 250.0f, "mm", 0.0f, 1000.0f);
    addReal(tree, device, "zvh", 20.0f, "mm", 0.0f, 200.0f);
    addSet(tree, device, "m_rt8");
    addSelect(tree, device + ".m_rt8", "scannerGeometry", "10 mm\r14 mm\r20 mm", "14 mm");
    if (!tree.exists(device + ".m_rt8.tbl"))
        tree.add(device + ".m_rt8", "tbl", "VAR:STRING", CSimValue::string("[PincushionTestmarkTable]"));
    // Starts at the lower end of its range; a squares calculation resets it there and then counts
    // up to the upper end.
    addInt(tree, device, "calcProgress", kSquaresProgressMin, float(kSquaresProgressMin), float(kSquaresProgressMax));
    addInt(tree, device, "num_sqr", 9, 1.0f, 50.0f);
    addInt(tree, device, "mrk_sqr", 9, 1.0f, 50.0f);
    addInt(tree, device, "msr_sqr", 7, 1.0f, 50.0f);
    for (const char* name : {"x_ext1", "x_int", "x_ext2", "y_int2", "y_ext", "y_int1"})
        addReal(tree, device, name, 100.0f, "mm", 0.0f, 1000.0f);
    addSelect(tree, device, "correctionAlgorithm", "Parabola trapezoid\rParabola average", "Parabola trapezoid");
    if (!tree.exists(device + ".calc_2D"))
        tree.add(device, "calc_2D", "VAR:BOOLEAN", CSimValue::boolean(false));
    if (!tree.exists(device + ".calcStatus"))
        tree.add(device, "calcStatus", "VAR:STRING", CSimValue::string(""));
    // Unlike the values around it, the name is overwritten on each call, so the latest `dstName`
    // counts.
    if (!tree.exists(device + ".dst_name"))
        tree.add(device, "dst_name", "VAR:STRING", CSimValue::string(dstName));
    else
        tree.setValue(device + ".dst_name", CSimValue::string(dstName));
    addSet(tree, device, "import");
    // Gives "coeffSubframe0" to "coeffSubframe7", each at 100 percent.
    for (int i = 0; i < 8; ++i)
        addReal(tree, device + ".import", "coeffSubframe" + std::to_string(i), 100.0f, "%", 0.0f, 200.0f);

    // The preliminary focus test mark: the circles' radii, the measured radii
    // and angles, and whether the firmware holds a Z map.
    addSet(tree, device, "m_rtz2");
    const std::string focus = device + ".m_rtz2";
    addReal(tree, focus, "ar0", 20.0f, "mm", 0.0f, 500.0f);
    addReal(tree, focus, "ar1", 40.0f, "mm", 0.0f, 500.0f);
    addReal(tree, focus, "lr0", 20.0f, "mm", 0.0f, 500.0f);
    addReal(tree, focus, "lr1", 40.0f, "mm", 0.0f, 500.0f);
    addReal(tree, focus, "fa0", 0.0f, "deg", -360.0f, 360.0f);
    addReal(tree, focus, "fa1", 0.0f, "deg", -360.0f, 360.0f);
    if (!tree.exists(focus + ".hasZMap"))
        tree.add(focus, "hasZMap", "VAR:BOOLEAN", CSimValue::boolean(false));

    // The focus measurements, the Z mapping and its trigger.
    addSet(tree, device, "m_zmd");
    const std::string mapping = device + ".m_zmd";
    // The first two texts are the focus measurements a Z map is calculated from, "zmp_text" for
    // the flat field types and "zmv_text" for the field correction type. "zmap_text" receives the
    // result.
    for (const char* name : {"zmp_text", "zmv_text", "zmap_text"}) {
        if (!tree.exists(mapping + "." + name))
            tree.add(mapping, name, "VAR:STRING", CSimValue::string(""));
    }
    // Writing TRUE here starts the takeover of the mapping, see g_applyZMap.
    if (!tree.exists(mapping + ".calc"))
        tree.add(mapping, "calc", "VAR:BOOLEAN", CSimValue::boolean(false));

    addSet(tree, "", "dev");
    addSet(tree, "dev", "head");
    addSet(tree, "dev.head", "config");
    addSelect(tree, "dev.head.config", "rotation", "0\r90\r180\r270", "0");
    tree.setUnit("dev.head.config.rotation", "deg");
    if (!penSpeeds)
        return;

    // Parents are added before their children down the whole path; sets that addCorrectionLasers
    // has made are kept.
    addSet(tree, "", "usr");
    addSet(tree, "usr", "pens");
    addSet(tree, "usr.pens", "default");
    addSet(tree, "usr.pens.default", "linepar");
    addSet(tree, "usr.pens.default.linepar", "common");
    addSet(tree, "usr.pens.default.linepar", "open");
    addReal(tree, "usr.pens.default.linepar.common", "speed_m", 1000.0f, "mm/s", 1.0f, 20000.0f);
    addReal(tree, "usr.pens.default.linepar.open", "speed_j", 4000.0f, "mm/s", 1.0f, 20000.0f);
    addSet(tree, "usr.pens.default.linepar", "dot");
    addReal(tree, "usr.pens.default.linepar.dot", "time", 100.0f, "us", 0.0f, 100000.0f);
    addReal(tree, "usr.pens.default.linepar.dot", "time_h", 10.0f, "us", 0.0f, 100000.0f);
    addReal(tree, "usr.pens.default.linepar.dot", "time_t", 10.0f, "us", 0.0f, 100000.0f);
}

void addCorrectionFileNodes(CNodeTree& tree, const std::string& dstName, const std::string& mode)
{
    addCorrectionRoadNodes(tree, dstName, false);
    const std::string device = "dev.dist_xy";
    addSelect(tree, device, "mode", "Distortion\rCorrection 65x65", mode);
    // Set once more because addSelect leaves the value of an existing node alone; without this a
    // second call could not change the mode.
    tree.setValue(device + ".mode", CSimValue::string(mode));
    addSelect(tree, device, "opt_path", "Processing laser\rPilot laser\rVideo capture device", "Processing laser");
    addReal(tree, device, "clip_max", 100.0f, "%", 0.0f, 100.0f);
}

std::vector<std::pair<std::string, std::vector<int32_t>>> correctionPermissions()
{
    // Only "modify" carries a flag, the write protection; the other entries are pairs of zeros.
    return {{"modify", {int32_t(CNodeTree::kWriteProtectFlag), 0}},
            {"rename", {0, 0}},
            {"delete", {0, 0}},
            {"create", {0, 0}},
            {"flags", {0, 0}},
            {"extendrange", {0, 0}},
            {"modifyminmax", {0, 0}},
            {"modifyunit", {0, 0}}};
}

namespace {

std::string lowered(std::string text)
{
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    // The carriage return counts as blank, since std::getline leaves it at the end of lines that
    // close with CR and LF.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // For "  a=1" followed by a carriage return the first index is 2 and the last 4, so 4 - 2 + 1
    // = 3 characters remain.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string fixed3(double value)
{
    char text[64];
    // Three decimals in every case, so 12.5 becomes "12.500"; snprintf cuts text that would not
    // fit the buffer.
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

// Turns the measured lengths and angles into a table of length against translator position.
// Lengths and angles are collected in the order of their lines and paired by position; the keys in
// front of the equals sign play no part in this.
std::string zMappingFromFocusText(const std::string& focusText)
{
    // Section name (lower case) -> the values of its "key=value" lines in order.
    std::string section;
    std::vector<double> lengths;
    std::vector<double> angles;
    // These limits hold when the text has no "[Common]" section or leaves one of them out.
    double zMin = -100.0;
    double zMax = 100.0;
    std::istringstream lines(focusText);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            // The brackets stay part of the name, which is why the comparisons below are with
            // "[common]" and the like.
            section = lowered(line);
            continue;
        }
        const size_t equals = line.find('=');
        // Lines outside the key=value form are passed over without an error.
        if (equals == std::string::npos)
            continue;
        const std::string key = lowered(trimmed(line.substr(0, equals)));
        // std::atof gives 0 for text that is no number, so such an angle counts as not measured
        // further down.
        const double value = std::atof(line.c_str() + equals + 1);
        if (section == "[common]" && key == "zmin")
            zMin = value;
        else if (section == "[common]" && key == "zmax")
            zMax = value;
        else if (section == "[length]")
            lengths.push_back(value);
        else if (section == "[angle]")
            angles.push_back(value);
    }
    std::string lengthLines;
    std::string translatorLines;
    int row = 0;
    // Stops at the shorter list, so a length without an angle, or the reverse, gives no row.
    for (size_t i = 0; i < lengths.size() && i < angles.size(); ++i) {
        // Circles not yet measured give no point of the mapping.
        if (angles[i] == 0.0)
            continue;
        // Rows are numbered after the skip, so the output counts 1, 2, 3 without gaps even when
        // circles in between are not measured.
        ++row;
        // A full turn of 360 degrees spans the Z range: with limits -10 and 10 an angle of 90
        // gives -10 + 20 * 90 / 360 = -5, written as "-5.000". Limits that are equal or reversed
        // give 0.
        const double translator = zMax > zMin ? zMin + (zMax - zMin) * angles[i] / 360.0 : 0.0;
        lengthLines += std::to_string(row) + "=" + fixed3(lengths[i]) + "\n";
        translatorLines += std::to_string(row) + "=" + fixed3(translator) + "\n";
    }
    // Both section headings are written even when there are no rows.
    return "[Length]\n" + lengthLines + "\n[Translator]\n" + translatorLines + "\n";
}

std::string correctionXml()
{
    // "x_int" is 100.25 here and 100 in addCorrectionRoadNodes, so a value read from this text can
    // be told from the default.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<DISTORTION>\n"
           " <node name=\"dev.dist_xy\">\n"
           "  <var name=\"field_scale\" type=\"REAL32\">1.0</var>\n"
           "  <var name=\"lh_scale\" type=\"REAL32\">0.9</var>\n"
           "  <var name=\"x_int\" type=\"REAL32\">100.25</var>\n"
           " </node>\n"
           "</DISTORTION>\n";
}

namespace {

// The first three are path endings and fit a job of any name; the two dots come from the job's
// unnamed set. The last one is a full path, as there is a single node for it.
const char* const g_squaresTrigger = "..squares.calculate";
const char* const g_zCirclesTrigger = "..zCircles.calculate";
const char* const g_zMapTrigger = "..calcZmap";
const char* const g_applyZMap = "dev.dist_xy.m_zmd.calc";

// A job variable's value, or none.
CSimValue jobValue(CNodeTree& tree, const std::string& path)
{
    std::string type;
    CSimValue value;
    tree.nodeInfo(path, type, value);
    return value;
}

} // namespace

void addVolumeSteps(CJobRun& run, std::shared_ptr<CNodeTreeCommands> nodes)
{
    const std::string job = "usr.job.SpecialJob.Testmark3D..";
    // The callbacks hold a share of `nodes`, so the tree commands live as long as the run keeps
    // its steps. Values are read at each call, so changes made after this setup still count.
    CJobRun::CSteps steps;
    steps.count = [nodes, job] {
        CNodeTree& tree = nodes->tree();
        // The other modes mark a single plane, whatever "numSteps" holds.
        if (jobValue(tree, job + "mode").text != "Z Volume Level")
            return 1;
        return int(jobValue(tree, job + "zVolume.numSteps").integer);
    };
    steps.pause = [nodes, job](int plane) {
        CNodeTree& tree = nodes->tree();
        // The target distance shrinks by the height of the plane: for plane 2 with a step of 5 mm
        // and "tdy" at 250 mm the height is 10 and the distance 240.
        const double height = plane * jobValue(tree, job + "zVolume.zDelta").real;
        const double distance = jobValue(tree, "dev.dist_xy.tdy").real - height;
        for (const auto& value : {std::make_pair(std::string("zVolume.actZheight"), height),
                                  std::make_pair(std::string("zVolume.actTargetDist"), distance)}) {
            tree.setValue(job + value.first, CSimValue::real32(float(value.second)));
            nodes->notifyModified(job + value.first);
        }
        // Cleared after the new height and distance are published, so a TRUE left from the plane
        // before does not resume this one, and a client that sees the flag fall already finds the
        // new values.
        tree.setValue(job + "zVolume.continue", CSimValue::boolean(false));
        nodes->notifyModified(job + "zVolume.continue");
    };
    // Only looks at the flag and does not wait; it turns true once a TRUE for "continue" has
    // reached the tree.
    steps.resume = [nodes, job] { return jobValue(nodes->tree(), job + "zVolume.continue").integer != 0; };
    run.setSteps(std::move(steps));
}

CCorrectionFirmware::CCorrectionFirmware(std::shared_ptr<CNodeTreeCommands> nodes,
                                         std::shared_ptr<CNodeSetCommands> writes)
    : m_nodes(std::move(nodes)), m_writes(std::move(writes)), m_thread([this] { run(); })
{
    // The observer holds a bare `this`, so the destructor has to take it out again.
    m_writes->setWriteObserver(
        [this](int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value) { observe(nodeId, value); });
}

CCorrectionFirmware::~CCorrectionFirmware()
{
    // The observer goes first, so that no further writes are passed to an object being torn down.
    m_writes->setWriteObserver({});
    {
        // Set under the mutex so that run() cannot miss the change between its check and its wait.
        // Calculations still queued are dropped, while one in progress runs to its end.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    // Joined after the guard is gone: the thread needs the mutex to leave its wait, and holding it
    // here would block both for good.
    m_thread.join();
}

void CCorrectionFirmware::setCalculationTime(std::chrono::milliseconds time)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Counts for triggers written from now on; queued ones keep their due time. As the queue is
    // worked in order, a later trigger with a shorter time still waits for those before it.
    m_calculationTime = time;
}

void CCorrectionFirmware::holdCalculations(bool held)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Held calculations stay in the queue with their due times, so on release those already
    // overdue run at once. One that has begun is not stopped.
    m_held = held;
    m_changed.notify_all();
}

std::vector<std::pair<std::string, std::string>> CCorrectionFirmware::writes() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Path and text of each observed write, oldest first, as a copy the caller can keep while more
    // writes arrive.
    return m_written;
}

void CCorrectionFirmware::clearWrites()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Empties the record only; the count of calculations and the queue stay as they are.
    m_written.clear();
}

int CCorrectionFirmware::calculations() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Counts triggers when they are written, so it can be ahead of the calculations that are
    // finished.
    return m_calculations;
}

void CCorrectionFirmware::set(const std::string& path, const CSimValue& value)
{
    // The tree is changed before the notification, so a client that reads the node in response
    // gets the new value. Callers do not hold m_mutex here.
    m_nodes->tree().setValue(path, value);
    m_nodes->notifyModified(path);
}

void CCorrectionFirmware::observe(int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value)
{
    using namespace TLV_Kovlink;
    const std::string path = m_nodes->tree().pathOf(nodeId);
    // A write to an id the tree has no path for is neither recorded nor acted on.
    if (path.empty())
        return;
    std::string text;
    std::ostringstream number;
    if (const auto* v = tagCast<TOBJ_BOOLEAN>(value)) {
        text = v->value ? "TRUE" : "FALSE";
        m_nodes->tree().setValue(path, CSimValue::boolean(v->value));
    } else if (const auto* v = tagCast<TOBJ_INT32>(value)) {
        text = std::to_string(v->value);
        m_nodes->tree().setValue(path, CSimValue::int32(v->value));
    } else if (const auto* v = tagCast<TOBJ_REAL32>(value)) {
        // The stream's default of six significant digits applies, so 1234.567 is recorded as
        // "1234.57"; the tree gets the full value.
        number << v->value;
        text = number.str();
        m_nodes->tree().setValue(path, CSimValue::real32(v->value));
    } else if (const auto* v = tagCast<TOBJ_REAL64>(value)) {
        number << v->value;
        text = number.str();
        m_nodes->tree().setValue(path, CSimValue::real64(v->value));
    } else if (const auto* v = tagCast<TOBJ_STRING>(value)) {
        // Strings and names are recorded only; this method does not store them in the tree. A
        // value of a type not listed here is recorded with an empty text.
        text = v->text();
    } else if (const auto* v = tagCast<TOBJ_NAME>(value)) {
        text = v->text();
    }
    // A trigger starts on TRUE only. Resetting one by hand is recorded but does not cancel a
    // calculation already queued.
    const bool calculate = path == "dev.dist_xy.calc_2D" && text == "TRUE";
    const bool squares = text == "TRUE" && pathEndsWith(path, g_squaresTrigger);
    const bool zCircles = text == "TRUE" && pathEndsWith(path, g_zCirclesTrigger);
    const bool zMap = text == "TRUE" && pathEndsWith(path, g_zMapTrigger);
    const bool apply = text == "TRUE" && path == g_applyZMap;
    {
        // The lock covers the record and the queue but ends before the calls to set() below, so
        // tree changes and notifications are made without it.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_written.emplace_back(path, text);
        if (calculate || squares || zCircles || zMap || apply) {
            ++m_calculations;
            // An empty path stands for the 2D calculation; run() tells it from the other triggers
            // by this.
            m_due.push_back({std::chrono::steady_clock::now() + m_calculationTime, calculate ? std::string() : path});
            m_changed.notify_all();
        }
    }
    // The trigger is announced as TRUE and stays so until run() resets it, so clients can follow
    // the calculation by that variable alone.
    if (zCircles) {
        set(path, CSimValue::boolean(true));
        set("dev.dist_xy.calcStatus", CSimValue::string("Calculating Z map..."));
    }
    if (zMap) {
        set(path, CSimValue::boolean(true));
        set("dev.dist_xy.calcStatus", CSimValue::string(kZMappingStatusStart));
    }
    if (apply) {
        // The variable may not be changed while the mapping is taken over.
        uint32_t flags = 0;
        // The protection is only announced: the flags kept in the tree are read but not changed
        // here.
        m_nodes->tree().nodeFlags(path, flags);
        m_nodes->notifyFlags(path, flags | CNodeTree::kWriteProtectFlag);
        set("dev.dist_xy.calcStatus", CSimValue::string(kZMappingApplyStart));
    }
    if (calculate) {
        set("dev.dist_xy.calc_2D", CSimValue::boolean(true));
        set("dev.dist_xy.calcStatus", CSimValue::string("Calculating..."));
    }
    // The radius follows the number and size of the 2D focus circles.
    const std::string diagonalSet = ".zDiagonal.";
    // The set is looked for from the end of the path, and the part up to and including its last
    // dot leads to the neighbouring variables in the same job.
    const size_t diagonalAt = path.rfind(diagonalSet);
    if (diagonalAt != std::string::npos &&
        (pathEndsWith(path, ".zDiagonal.circleSize") || pathEndsWith(path, ".zDiagonal.numCircles"))) {
        const std::string prefix = path.substr(0, diagonalAt + diagonalSet.size());
        std::string type;
        CSimValue circles;
        CSimValue size;
        // Read back from the tree, which already holds the value just written. With 4 circles at
        // 50 percent the radius becomes 113.14 / 7.207 = 15.698 mm. When either variable is
        // missing the radius stays as it was.
        if (m_nodes->tree().nodeInfo(prefix + "numCircles", type, circles) &&
            m_nodes->tree().nodeInfo(prefix + "circleSize", type, size))
            set(prefix + "circleSizeAct", CSimValue::real32(diagonalCircleRadius(int(circles.integer), size.real)));
    }
    if (squares) {
        set(path, CSimValue::boolean(true));
        set("dev.dist_xy.calcProgress", CSimValue::int32(kSquaresProgressMin));
        set("dev.dist_xy.calcStatus", CSimValue::string(kSquaresLogStart));
    }
}

void CCorrectionFirmware::run()
{
    // The lock is held throughout except while waiting and while a calculation publishes its
    // results.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty() || m_held) {
            // Woken by a new trigger, a release or the destructor; the loop then checks everything
            // again, so a wake-up without cause does no harm.
            m_changed.wait(lock);
            continue;
        }
        const auto due = m_due.front().first;
        if (std::chrono::steady_clock::now() < due) {
            // Waits with a limit rather than sleeping, so a hold or the end of the object takes
            // effect before the due time is reached.
            m_changed.wait_until(lock, due);
            continue;
        }
        // Copied out before the entry is erased, since the entry is gone afterwards and observe()
        // may add others once the lock is released. Despite its name the variable holds the path
        // of whichever trigger is due.
        const std::string squares = m_due.front().second;
        m_due.erase(m_due.begin());
        // Released because observe() needs this mutex for each write; clients could otherwise not
        // write during a calculation.
        lock.unlock();
        if (pathEndsWith(squares, g_zMapTrigger)) {
            // The last correction type takes its measurements from the volume text, the others
            // from the preliminary focus text. The finished map is published before the status and
            // the trigger, so a client waiting for either finds it complete.
            const bool volume = jobValue(m_nodes->tree(), "dev.dist_xy.config").text == correctionTypes().back();
            const std::string focus =
                jobValue(m_nodes->tree(), volume ? "dev.dist_xy.m_zmd.zmv_text" : "dev.dist_xy.m_zmd.zmp_text").text;
            set("dev.dist_xy.m_zmd.zmap_text", CSimValue::string(zMappingFromFocusText(focus)));
            set("dev.dist_xy.calcStatus", CSimValue::string(kZMappingStatusDone));
            set(squares, CSimValue::boolean(false));
        } else if (squares == g_applyZMap) {
            uint32_t flags = 0;
            // Read again at this point, so flags changed since the start are not lost in the
            // announcement below.
            m_nodes->tree().nodeFlags(squares, flags);
            set(squares, CSimValue::boolean(false));
            set("dev.dist_xy.calcStatus", CSimValue::string(kZMappingApplyDone));
            // The protection is lifted last, after the trigger is FALSE and the status is final,
            // so the variable becomes writable only when the takeover is over.
            m_nodes->notifyFlags(squares, flags & ~CNodeTree::kWriteProtectFlag);
        } else if (pathEndsWith(squares, g_zCirclesTrigger)) {
            set("dev.dist_xy.m_rtz2.hasZMap", CSimValue::boolean(true));
            set("dev.dist_xy.calcStatus", CSimValue::string("Z map complete"));
            set(squares, CSimValue::boolean(false));
        } else if (squares.empty()) {
            set("dev.dist_xy.calcStatus", CSimValue::string("Calculation complete"));
            set("dev.dist_xy.calc_2D", CSimValue::boolean(false));
        } else {
            // The full log repeats the start text and adds the result, so the status grows from
            // what observe() published instead of replacing it.
            const std::string log = std::string(kSquaresLogStart) + kSquaresLogResult;
            // Begins one above the minimum, which observe() has already published, and notifies
            // each step on its own up to the maximum. No time passes between the steps.
            for (int step = kSquaresProgressMin + 1; step <= kSquaresProgressMax; ++step)
                set("dev.dist_xy.calcProgress", CSimValue::int32(step));
            set("dev.dist_xy.calcStatus", CSimValue::string(log));
            set(squares, CSimValue::boolean(false));
        }
        // Taken again before the loop condition, which reads m_stopping and the queue.
        lock.lock();
    }
}

} // namespace QorSim
