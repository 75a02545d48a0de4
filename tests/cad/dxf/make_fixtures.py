#!/usr/bin/python3
"""Writes the DXF drawings the importer is tested on, with ezdxf as an independent writer.

    apt-get install -y python3-ezdxf
    /usr/bin/python3 tests/cad/dxf/make_fixtures.py

The drawings are committed; the tests themselves do not need ezdxf. Every "part" drawing holds
the same geometry in the form its version writes it (POLYLINE in R12, LWPOLYLINE later):
  LINE (0,0)-(100,0); ARC centre (50,50) r 20 from 270 to 90 degrees; CIRCLE (5,5) r 2;
  an ARC mirrored (extrusion 0,0,-1) at OCS centre (-30,50) r 5 from 0 to 90 degrees;
  a closed outline (0,0) (60,0) (60,20) (0,20) with bulge 1 after (60,0) and
  -tan(22.5 deg) after (0,20);
  a block BOLT (a LINE and a CIRCLE) inserted twice, one TEXT, and from R2000 on one SPLINE.
"""
import math
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
QUARTER = math.tan(math.radians(22.5))


def part(version):
    doc = ezdxf.new(version, units=4)  # millimetres (R12 has no units variable)
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0))
    msp.add_arc((50, 50), 20, 270, 90)
    msp.add_circle((5, 5), 2)
    msp.add_arc((-30, 50), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    outline = [(0, 0, 0), (60, 0, 1), (60, 20, 0), (0, 20, -QUARTER)]
    if version == "R12":
        polyline = msp.add_polyline2d([(x, y) for x, y, _ in outline], close=True)
        for vertex, (_, _, bulge) in zip(polyline.vertices, outline):
            vertex.dxf.bulge = bulge
    else:
        msp.add_lwpolyline(outline, format="xyb", close=True)
        msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
    bolt = doc.blocks.new(name="BOLT")
    bolt.add_line((0, 0), (1, 1))
    bolt.add_circle((0, 0), 3)
    msp.add_blockref("BOLT", (10, 10))
    msp.add_blockref("BOLT", (20, 10))
    msp.add_text("PART 1", dxfattribs={"height": 5}).set_placement((0, -10))
    doc.saveas(os.path.join(HERE, f"part_{version.lower()}.dxf"))


def inch_drawing():
    doc = ezdxf.new("R2000", units=1)  # inches
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (1, 2, 0))
    msp.add_circle((1, 1), 0.5)
    doc.saveas(os.path.join(HERE, "inch_r2000.dxf"))


if __name__ == "__main__":
    for version in ("R12", "R2000", "R2010"):
        part(version)
    inch_drawing()
