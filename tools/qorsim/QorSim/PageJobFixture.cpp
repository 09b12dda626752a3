#include "QorSim/PageJobFixture.h"

#include "QorSim/NodeTree.h"

#include <string>

namespace QorSim {

namespace {

void addReal(CNodeTree& tree, const std::string& set, const std::string& name, float value)
{
    tree.add(set, name, "VAR:REAL32", CSimValue::real32(value));
}

void addPage(CNodeTree& tree, const std::string& set, float x, float y, float w, float h)
{
    addReal(tree, set, "page_pos_x", x);
    addReal(tree, set, "page_pos_y", y);
    addReal(tree, set, "page_siz_x", w);
    addReal(tree, set, "page_siz_y", h);
}

void addPlacement(CNodeTree& tree, const std::string& set, const std::string& prefix, float x, float y,
                  float angle, bool mirrorX, bool mirrorY, const char* xName, const char* yName)
{
    addReal(tree, set, prefix + xName, x);
    addReal(tree, set, prefix + yName, y);
    addReal(tree, set, prefix + "angle", angle);
    tree.add(set, prefix + "mirror_x", "VAR:BOOLEAN", CSimValue::boolean(mirrorX));
    tree.add(set, prefix + "mirror_y", "VAR:BOOLEAN", CSimValue::boolean(mirrorY));
}

} // namespace

void loadPageJobFixture(CNodeTree& tree)
{
    const std::string dual = "usr.job.Dual";
    tree.add("usr.job", "Dual", "JOB:DUAL_SCAN");
    tree.addUnnamedSet(dual);
    addPage(tree, dual + ".", -20.0f, -10.0f, 0.0f, 80.0f);
    addPlacement(tree, dual + ".", "h0_", -30.0f, 0.0f, 0.0f, false, false, "pos_x", "pos_y");
    addPlacement(tree, dual + ".", "h1_", 30.0f, 5.0f, 90.0f, true, false, "pos_x", "pos_y");
    tree.add(dual, "Field 0", "JOB:DUALSCAN_M");
    tree.add(dual + ".Field 0", "Line", "JOB:Line");
    tree.add(dual, "Field 1", "JOB:DUALSCAN_S");
    tree.add(dual + ".Field 1", "Line", "JOB:Line");

    const std::string tiling = "usr.job.Tiling";
    tree.add("usr.job", "Tiling", "JOB:Tiling");
    tree.addUnnamedSet(tiling);
    addPage(tree, tiling + ".", 0.0f, 0.0f, 300.0f, 200.0f);
    tree.add(tiling, "Tiles", "JOB:Tiles");
    for (const char* name : {"T1", "T2"}) {
        const std::string tile = tiling + ".Tiles." + name;
        tree.add(tiling + ".Tiles", name, "JOB:Tile");
        tree.addUnnamedSet(tile);
        addPlacement(tree, tile + ".", "", name == std::string("T1") ? 15.0f : 60.0f, -5.0f, 0.0f, false, false,
                     "dx", "dy");
    }
    const std::string t1 = tiling + ".Tiles.T1";
    tree.add(t1 + ".", "T1", "VAR:SET");
    tree.addUnnamedSet(t1 + "..T1");
    tree.add(t1 + "..T1.", "size_mode", "VAR:STRING", CSimValue::string("Specified"));
    addReal(tree, t1 + "..T1.", "size_x", 10.0f);
    addReal(tree, t1 + "..T1.", "size_y", 6.0f);
    tree.add(t1, "Mark", "JOB:Line");
}

} // namespace QorSim
