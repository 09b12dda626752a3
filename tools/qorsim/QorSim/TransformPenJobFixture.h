#pragma once

namespace QorSim {

class CNodeTree;

// Jobs whose nodes place or colour their children, each node with its STRING
// "exec" and its variables in its unnamed set (REAL32 unless said).
//
// "usr.job.T" (JOB:Job, "Run") holds, all "Run":
// - "Rotated" (JOB:Transform2D): "dx" 10, "dy" 0, "sx" 200, "sy" 100,
//   "slx" 0, "sly" 0, "angle" 90;
// - "Slanted" (JOB:Transform2D): "dx" 0, "dy" 0, "sx" 100, "sy" 100,
//   "slx" 50, "sly" 0, "angle" 0;
// - "NoScaleX" (JOB:Transform2D) without "sx": "dx" 1, "sy" 300;
// - "Moved" (JOB:Transform2D): "dx" 1.5, "dy" -2, "sx" 100, "sy" 100;
// - a JOB:Transform2D named `a"b<c&d`: "dx" 1.5, "dy" -2;
// - "Fly" (JOB:OnTheFly): "off0_x" 1, "off0_y" 2, "off0_z" 3;
// - "Matrix" (JOB:Transform3D): "m11", "m22", "m33" 1, "m23" 0 and "m29" 7;
// - "Tiling" (JOB:Tiling) holding "Tile" (JOB:Tile): "dx" 5, "dy" 0,
//   "angle" 90, BOOLEAN "mirror_x" true, "mirror_y" false.
//
// "usr.job.P" (JOB:Job, "Run") holds "Map" (JOB:PenMap, "Run") with STRING
// "Pen1" … "Pen32" (all empty but "Pen3" = "P1") and "Pen40" (empty); below
// it "Use" (JOB:UsePen, "Neutral") with STRING "p_name" = "P1", and below that
// "Lines" (JOB:Group, "Run").
//
// Pens with raster line parameters: "usr.pens.default" (0x00FF00FF, 0.5,
// "mm"), "P1" (0xFF000080, 0.2, "mm"), "P2" (0x0000FFFF, 0.3, "inch").
void loadTransformPenJobFixture(CNodeTree& tree);

} // namespace QorSim
