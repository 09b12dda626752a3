#!/usr/bin/python3
"""Writes the DXF import fixtures with ezdxf into the folder given as argument,
and reference.json with ezdxf's own evaluation of every spline."""
import json
import math
import os
import sys

import ezdxf
import ezdxf.path
from ezdxf.math import BSpline

out = sys.argv[1]
reference = {}


def save(doc, name):
    doc.saveas(os.path.join(out, name))


def new(version="R2000"):
    doc = ezdxf.new(version)
    return doc, doc.modelspace()


# Basic curves and lines.
doc, msp = new()
msp.add_arc((0, 0), 10, 350, 10)
save(doc, "arc.dxf")
doc, msp = new()
msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=5.5, end_param=0.5)
save(doc, "ellipse.dxf")
doc, msp = new()
msp.add_circle((0, 0), 5)
save(doc, "circle.dxf")
doc, msp = new()
msp.add_line((0, 0, 5), (1, 1, 5))
save(doc, "line3d.dxf")
doc, msp = new()
msp.add_point((3, 4))
save(doc, "point.dxf")

# Light-weight polylines: bulges and flags.
for name, bulge in (("bulge1", 1), ("bulgem1", -1), ("bulge05", 0.5)):
    doc, msp = new()
    msp.add_lwpolyline([(0, 0, 0, 0, bulge), (2, 0, 0, 0, 0)], format="xyseb")
    save(doc, name + ".dxf")
doc, msp = new()
msp.add_lwpolyline([(0, 0, 0, 0, 0), (2, 0, 0, 0, 0), (2, 2, 0, 0, 1)], format="xyseb", close=True)
save(doc, "closed_bulge.dxf")
doc, msp = new()
msp.add_lwpolyline([(0, 0), (2, 0), (2, 2)], close=True)
save(doc, "closed.dxf")
doc, msp = new()
p = msp.add_lwpolyline([(0, 0), (2, 0), (2, 2)])
p.dxf.flags = 129
save(doc, "closed129.dxf")
doc, msp = new()
msp.add_lwpolyline([(1, 1)])
save(doc, "single_vertex.dxf")
# Old-style polylines: 3D polyline (8), polygon mesh (16), polyface (64).
doc, msp = new("R12")
msp.add_polyline3d([(0, 0, 0), (1, 1, 1)])
mesh = msp.add_polymesh(size=(2, 2))
for m in range(2):
    for n in range(2):
        mesh.set_mesh_vertex((m, n), (m, n, 0))
face = msp.add_polyface()
face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
save(doc, "flags_8_16_64.dxf")
doc, msp = new("R12")
msp.add_polyline2d([(0, 0), (2, 0), (2, 2)], close=True)
save(doc, "polyline2d_closed.dxf")


# Splines, with ezdxf's evaluation as reference.
def spline_reference(name, control, degree, knots, weights):
    curve = BSpline(control, order=degree + 1, knots=knots, weights=weights)
    reference[name] = [list(v) for v in curve.approximate(4000)]


def add_spline(name, control, degree, knots=None, weights=None, ref=True):
    doc, msp = new()
    s = msp.add_spline(degree=degree)
    s.control_points = control
    if knots is None:
        knots = list(ezdxf.math.open_uniform_knot_vector(len(control), degree + 1))
    s.knots = knots
    if weights:
        s.weights = weights
    save(doc, name + ".dxf")
    if ref:
        spline_reference(name, control, degree, knots, weights)


cubic = [(0, 0, 0), (10, 20, 0), (30, 25, 0), (40, 0, 0), (50, -10, 0), (60, 5, 0)]
add_spline("spline_clamped", cubic, 3)
add_spline("spline_unclamped", cubic, 3, knots=list(range(len(cubic) + 4)))
add_spline("spline_rational", cubic, 3, weights=[1, 3, 0.5, 2, 1, 1])
add_spline("spline_quadratic", [(0, 0, 0), (5, 10, 2), (10, 0, 4), (15, 10, 0)], 2)
add_spline("spline_degree1", [(0, 0, 0), (5, 10, 0), (10, 0, 0)], 1)
add_spline("spline_three_cvs", [(0, 0, 0), (5, 10, 0), (10, 0, 0)], 3, knots=[0, 0, 0, 0, 1, 1, 1], ref=False)
# Knots that do not fit: the reader falls back to clamped uniform knots.
add_spline("spline_bad_knots", cubic, 3, knots=[0, 0, 0, 0, 1, 2, 3, 3, 3], ref=False)
spline_reference("spline_bad_knots", cubic, 3, list(ezdxf.math.open_uniform_knot_vector(len(cubic), 4)), None)
add_spline("spline_zero_weight", cubic, 3, weights=[1, 0, 1, 1, 1, 1], ref=False)
doc, msp = new()
s = msp.add_spline(fit_points=[(0, 0, 0), (10, 10, 0)], degree=3)
s.control_points = cubic
s.knots = list(ezdxf.math.open_uniform_knot_vector(len(cubic), 4))
save(doc, "spline_two_fit.dxf")

doc, msp = new()
for dx in (0, 100):
    s = msp.add_spline(degree=3)
    s.control_points = [(x + dx, y, z) for x, y, z in cubic]
    s.knots = list(ezdxf.math.open_uniform_knot_vector(len(cubic), 4))
save(doc, "spline_two.dxf")

# A header announcing more control points (group 73) than follow.
with open(os.path.join(out, "spline_clamped.dxf")) as f:
    lines = f.read().split("\n")
start = lines.index("SPLINE")
for i in range(start + 1, len(lines) - 1, 2):
    if lines[i].strip() == "73":
        lines[i + 1] = " 7"
with open(os.path.join(out, "spline_more_announced.dxf"), "w") as f:
    f.write("\n".join(lines))

# Blocks and references.
for name, angle in (("insert_cols", 0), ("insert_cols_90", 90)):
    doc, msp = new()
    b = doc.blocks.new("B")
    b.add_line((0, 0), (1, 0))
    ref = msp.add_blockref("B", (0, 0), dxfattribs={"rotation": angle})
    ref.dxf.column_count = 2
    ref.dxf.column_spacing = 10
    save(doc, name + ".dxf")
doc, msp = new()
b = doc.blocks.new("B")
b.add_line((0, 0), (1, 0))
n = doc.blocks.new("N")
n.add_blockref("B", (5, 0))
msp.add_blockref("N", (100, 0), dxfattribs={"rotation": 90})
save(doc, "insert_nested.dxf")
doc, msp = new()
msp.add_blockref("Missing", (0, 0))
save(doc, "insert_missing.dxf")
doc, msp = new()
s = doc.blocks.new("S")
s.add_line((0, 0), (1, 0))
s.add_blockref("S", (1, 0))
msp.add_blockref("S", (0, 0))
save(doc, "block_self.dxf")
doc, msp = new()
a = doc.blocks.new("A")
a.add_line((0, 0), (1, 0))
a.add_blockref("C", (1, 0))
c = doc.blocks.new("C")
c.add_blockref("A", (0, 1))
msp.add_blockref("A", (0, 0))
save(doc, "block_cycle.dxf")
doc, msp = new()
b = doc.blocks.new("B")
b.add_line((0, 0), (1, 0))
ref = msp.add_blockref("B", (0, 0))
ref.dxf.column_count = 30000
ref.dxf.row_count = 30000
ref.dxf.column_spacing = 2
ref.dxf.row_spacing = 2
save(doc, "insert_huge_array.dxf")
doc, msp = new()
previous = None
for i in range(40):
    blk = doc.blocks.new("L%d" % i)
    blk.add_line((0, 0), (1, 0))
    if previous:
        blk.add_blockref(previous, (0, 1))
    previous = "L%d" % i
msp.add_blockref(previous, (0, 0))
save(doc, "block_deep.dxf")
# Seven levels of ten references each over one circle: few copies per level,
# ten million circles in all.
doc, msp = new()
doc.blocks.new("N0").add_circle((0, 0), 5)
for level in range(1, 8):
    blk = doc.blocks.new("N%d" % level)
    for k in range(10):
        blk.add_blockref("N%d" % (level - 1), (k * 20, 0))
msp.add_blockref("N7", (0, 0))
save(doc, "blocks_nested_circles.dxf")

# Texts and dimensions only; and a dimension whose block also holds a polyline.
doc, msp = new()
msp.add_text("Hello", dxfattribs={"height": 2})
dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle="EZ_CURVED")
dim.render()
save(doc, "texts_dims.dxf")
doc, msp = new()
dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0))
dim.render()
doc.blocks.get(dim.dimension.dxf.geometry).add_lwpolyline([(0, 0), (1, 1)])
save(doc, "dim_polyline.dxf")
doc, msp = new()
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
msp.add_line((0, 0), (1, 0))
msp.add_arc((0, 0), 1, 0, 90)
msp.add_text("t")
save(doc, "report.dxf")

# Block base points and 2D entities in their own planes (extrusion
# direction), with ezdxf's placement in world coordinates as reference: each
# fixture's subpaths as lists of points.
def wcs_reference(name, entities):
    paths = []
    for e in entities:
        if e.dxftype() == "LINE":
            paths.append([list(e.dxf.start), list(e.dxf.end)])
        else:
            paths.append([list(v) for v in ezdxf.path.make_path(e).flattening(0.0005)])
    reference[name] = paths


doc, msp = new()
b = doc.blocks.new("B", base_point=(5, 5))
b.add_line((5, 5), (6, 5))
b.add_circle((5, 7), 1)
n = doc.blocks.new("N", base_point=(1, 0))
n.add_blockref("B", (5, 0))
r1 = msp.add_blockref("B", (100, 0))
r2 = msp.add_blockref("B", (0, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
r3 = msp.add_blockref("N", (0, 50))
save(doc, "block_base.dxf")
wcs_reference("block_base", list(r1.virtual_entities()) + list(r2.virtual_entities())
              + [e for v in r3.virtual_entities() for e in v.virtual_entities()])

mirrored = {"extrusion": (0, 0, -1)}
doc, msp = new()
drawn = [
    msp.add_arc((10, 0), 2, 0, 90, dxfattribs=mirrored),
    msp.add_circle((10, 5), 1, dxfattribs=mirrored),
    msp.add_lwpolyline([(10, 0, 0, 0, 1), (12, 0, 0, 0, 0)], format="xyseb", dxfattribs=mirrored),
    msp.add_polyline2d([(10, 0), (12, 0), (12, 2)], dxfattribs=mirrored),
    msp.add_line((1, 0), (2, 0), dxfattribs=mirrored),  # lines lie in world coordinates
]
b = doc.blocks.new("M", base_point=(1, 1))
b.add_line((1, 1), (2, 1))
b.add_arc((1, 1), 1, 0, 90)
ref = msp.add_blockref("M", (20, 0), dxfattribs=mirrored)
save(doc, "extrusion_mirrored.dxf")
wcs_reference("extrusion_mirrored", drawn + list(ref.virtual_entities()))

doc, msp = new()
tilted = msp.add_circle((0, 0, 5), 1, dxfattribs={"extrusion": (1, 0, 0)})
save(doc, "extrusion_tilted.dxf")
wcs_reference("extrusion_tilted", [tilted])

doc, msp = new()
msp.add_line((0, 0), (1, 0))
doc.saveas(os.path.join(out, "binary.dxf"), fmt="bin")

# More entities than the importer holds before it writes the finished ones
# out: runs of points (one collection each run) and of single lines, then a
# block reference, whose copy comes last.
doc, msp = new()
b = doc.blocks.new("R")
b.add_line((0, 0), (1, 0))
for i in range(3000):
    msp.add_point((i, 1))
for i in range(5000):
    msp.add_line((i, 2), (i, 3))
for i in range(3000):
    msp.add_point((i, 4))
msp.add_blockref("R", (0, 5))
msp.add_line((0, 6), (1, 6))
save(doc, "many_entities.dxf")

with open(os.path.join(out, "reference.json"), "w") as f:
    json.dump(reference, f)
