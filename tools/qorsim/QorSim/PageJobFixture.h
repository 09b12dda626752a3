#pragma once

namespace QorSim {

class CNodeTree;

// Jobs that lay out the marking page, each job's variables in its unnamed set.
//
// "usr.job.Dual" (JOB:DUAL_SCAN): REAL32 "page_pos_x" -20, "page_pos_y" -10,
// "page_siz_x" 0 (a page 100 wide), "page_siz_y" 80; for the heads "h0_" and
// "h1_": REAL32 "pos_x", "pos_y", "angle" and BOOLEAN "mirror_x",
// "mirror_y" (h0_: -30, 0, 0, false, false; h1_: 30, 5, 90, true, false).
// Its children "Field 0" (JOB:DUALSCAN_M) and "Field 1" (JOB:DUALSCAN_S)
// carry the head index as second word of their names; each holds a
// JOB:Line "Line".
//
// "usr.job.Tiling" (JOB:Tiling): "page_pos_x" 0, "page_pos_y" 0,
// "page_siz_x" 300, "page_siz_y" 200; its "Tiles" (JOB:Tiles) holds the
// JOB:Tile "T1" (REAL32 "dx" 15, "dy" -5, "angle" 0, BOOLEAN "mirror_x",
// "mirror_y" false) with a JOB:Line "Mark", and the JOB:Tile "T2" (the
// same at dx 60) without size-mode variables.
// A tile's size mode is looked up by the tile's own name followed by
// "..size_mode": below the tile that name resolves to its unnamed set, a SET
// named like the tile and that SET's unnamed set, so "T1" holds
// "usr.job.Tiling.Tiles.T1..T1..size_mode" (STRING "Specified"), "..size_x"
// (REAL32 10) and "..size_y" (REAL32 6).
void loadPageJobFixture(CNodeTree& tree);

} // namespace QorSim
