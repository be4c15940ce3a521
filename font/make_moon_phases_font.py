#!/usr/bin/python3
"""Generate the "Moon Phases" TrueType font for Tellurim Calculator.

Every glyph is drawn here from plain geometry (circles and half-ellipses),
nothing is taken from any other font.

Usage:
    python3 font/make_moon_phases_font.py [OUTPUT.ttf]

Without an argument the font is written to MoonPhases.ttf next to this
script. The output is reproducible: all timestamps are fixed, so two runs
give byte-identical files.

Glyphs (each a moon disc of the same size standing on the baseline, drawn as
printed calendars and almanacs draw the moon: an outline ring around the whole
disc, the dark part filled and the lit part left white inside the ring):
    "0"  new moon          whole disc filled
    "C"  waxing crescent   thin lit crescent on the right, the rest filled
    "G"  first quarter     right half lit, left half filled
    "J"  waxing gibbous    lit on the right, dark crescent filled on the left
    "@"  full moon         ring only
    "Q"  waning gibbous    lit on the left, dark crescent filled on the right
    "T"  last quarter      left half lit, right half filled
    "X"  waning crescent   thin lit crescent on the left, the rest filled
plus "space" and ".notdef". No other characters are mapped.

The font is licensed under the SIL Open Font License, Version 1.1.
"""

import os
import sys

# Fixed timestamp (2024-01-01 00:00:00 UTC) used for the head table dates.
FIXED_EPOCH = 1704067200
os.environ["SOURCE_DATE_EPOCH"] = str(FIXED_EPOCH)

try:
    import fontforge
except ImportError:
    # The Debian package python3-fontforge installs the module for the
    # system interpreter only; re-run there if another python3 started us.
    system_python = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system_python) \
            and os.path.exists(system_python):
        os.execv(system_python, [system_python] + sys.argv)
    sys.exit("error: the fontforge Python module is missing "
             "(apt-get install python3-fontforge)")

# --------------------------------------------------------------------------
# Metrics (font units, em = 2048). Chosen to sit well beside Arial:
# the disc is as tall as Arial's capitals, vertical metrics match Arial's.
# --------------------------------------------------------------------------
EM = 2048
ASCENT = 1854            # 0.905 em
DESCENT = 434            # 0.212 em
LINE_GAP = 67

DIAMETER = 1466          # about Arial's cap height (0.716 em)
RADIUS = DIAMETER / 2.0
RING = 120               # thickness of the outline ring
SIDE_BEARING = 96
ADVANCE = DIAMETER + 2 * SIDE_BEARING
SPACE_ADVANCE = 569      # same as Arial's space

CX = SIDE_BEARING + RADIUS   # disc centre
CY = RADIUS                  # disc bottom sits on the baseline

# The dark area is drawn with a radius running through the middle of the
# ring, so its edges never coincide with the ring edges; merging the two
# then gives clean outlines.
SHADE_RADIUS = RADIUS - RING / 2.0

# Half-width of the terminator ellipse for crescents and gibbous phases,
# as a fraction of SHADE_RADIUS (0 = quarter, 1 = new/full).
TERMINATOR = 0.55

# Cubic Bezier constant for a quarter circle / quarter ellipse.
KAPPA = 0.5522847498307936

FAMILY = "Moon Phases"
STYLE = "Regular"
FONTNAME = "MoonPhases-Regular"
FULLNAME = "Moon Phases"
VERSION = "1.000"
OWNER = "The Tellurim Calculator project"
COPYRIGHT = "Copyright (c) 2024, %s" % OWNER
LICENSE = ("This Font Software is licensed under the SIL Open Font License, "
           "Version 1.1. This license is available with a FAQ at: "
           "https://openfontlicense.org")
LICENSE_URL = "https://openfontlicense.org"


# --------------------------------------------------------------------------
# Geometry helpers
# --------------------------------------------------------------------------
def _contour(start, segments):
    """Build a closed cubic contour.

    start: (x, y) of the first on-curve point.
    segments: list of ("line", end) or ("curve", c1, c2, end).
    The last segment must end at start.
    """
    c = fontforge.contour()
    c.is_quadratic = False
    c.moveTo(*start)
    for seg in segments[:-1]:
        if seg[0] == "line":
            c.lineTo(*seg[1])
        else:
            c.cubicTo(seg[1], seg[2], seg[3])
    last = segments[-1]
    if last[0] == "curve":
        c.cubicTo(last[1], last[2], last[3])
    c.closed = True
    return c


def _oriented(contour, clockwise):
    if contour.isClockwise() != clockwise:
        contour.reverseDirection()
    return contour


def circle(cx, cy, r, clockwise=True):
    """Full circle made of four cubic quarter arcs."""
    k = KAPPA * r
    c = _contour((cx, cy + r), [
        ("curve", (cx + k, cy + r), (cx + r, cy + k), (cx + r, cy)),
        ("curve", (cx + r, cy - k), (cx + k, cy - r), (cx, cy - r)),
        ("curve", (cx - k, cy - r), (cx - r, cy - k), (cx - r, cy)),
        ("curve", (cx - r, cy + k), (cx - k, cy + r), (cx, cy + r)),
    ])
    return _oriented(c, clockwise)


def dark_region(side, terminator_x):
    """Dark part of the disc, the part that is filled.

    side: +1 when the dark limb is on the right (waning), -1 on the left
        (waxing: the lit limb is on the right).
    terminator_x: where the terminator crosses the equator, measured from
        the centre towards the dark limb, in units of SHADE_RADIUS
        (+ = thin dark crescent, 0 = quarter, - = dark all but a thin
        lit crescent).

    The outline runs from the top of the disc along the dark half circle to
    the bottom, then back to the top along the terminator, which is half of
    an ellipse with the disc's vertical radius (a straight line at quarter).
    """
    r = SHADE_RADIUS
    k = KAPPA * r
    s = float(side)
    top = (CX, CY + r)
    bottom = (CX, CY - r)
    # Limb: half circle on the dark side, top -> limb -> bottom.
    segments = [
        ("curve", (CX + s * k, CY + r), (CX + s * r, CY + k), (CX + s * r, CY)),
        ("curve", (CX + s * r, CY - k), (CX + s * k, CY - r), bottom),
    ]
    # Terminator: bottom -> equator -> top.
    a = terminator_x * r * s          # signed x offset of the ellipse vertex
    if abs(a) < 1e-9:
        segments.append(("line", top))
    else:
        ka = KAPPA * a
        segments += [
            ("curve", (CX + ka, CY - r), (CX + a, CY - k), (CX + a, CY)),
            ("curve", (CX + a, CY + k), (CX + ka, CY + r), top),
        ]
    return _oriented(_contour(top, segments), True)


def ring():
    """Outline ring of the whole disc: outer circle minus inner circle."""
    return [circle(CX, CY, RADIUS, clockwise=True),
            circle(CX, CY, RADIUS - RING, clockwise=False)]


# Phases: character -> (glyph name, description, contour builder)
def _new_moon():
    return [circle(CX, CY, RADIUS, clockwise=True)]


def _full_moon():
    return ring()


def _phase(side, terminator_x):
    return lambda: ring() + [dark_region(side, terminator_x)]


# Waxing, the lit part grows from the right and the dark part shrinks to the
# left; waning, the dark part grows from the right.
PHASES = [
    ("0", "zero", "new moon", _new_moon),
    ("C", "C", "waxing crescent", _phase(-1, -TERMINATOR)),
    ("G", "G", "first quarter", _phase(-1, 0.0)),
    ("J", "J", "waxing gibbous", _phase(-1, +TERMINATOR)),
    ("@", "at", "full moon", _full_moon),
    ("Q", "Q", "waning gibbous", _phase(+1, +TERMINATOR)),
    ("T", "T", "last quarter", _phase(+1, 0.0)),
    ("X", "X", "waning crescent", _phase(+1, -TERMINATOR)),
]


def _finish(glyph):
    """Merge overlapping contours, fix directions, snap to the grid."""
    glyph.removeOverlap()
    glyph.correctDirection()
    glyph.round()
    glyph.canonicalStart()
    glyph.canonicalContours()


def _draw(glyph, contours):
    layer = fontforge.layer()
    layer.is_quadratic = False
    for c in contours:
        layer += c
    glyph.foreground = layer


def _notdef_contours():
    """A plain rectangle outline, the usual look of a missing glyph."""
    left, right = 128, 896
    bottom, top = 0, int(DIAMETER)
    t = 100
    outer = _contour((left, bottom), [
        ("line", (left, top)), ("line", (right, top)),
        ("line", (right, bottom)), ("line", (left, bottom))])
    inner = _contour((left + t, bottom + t), [
        ("line", (right - t, bottom + t)), ("line", (right - t, top - t)),
        ("line", (left + t, top - t)), ("line", (left + t, bottom + t))])
    return [_oriented(outer, True), _oriented(inner, False)]


# --------------------------------------------------------------------------
# Font assembly
# --------------------------------------------------------------------------
def build_font():
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = 1638
    font.descent = EM - 1638

    font.familyname = FAMILY
    font.fontname = FONTNAME
    font.fullname = FULLNAME
    font.weight = "Regular"
    font.version = VERSION
    font.sfntRevision = 1.0
    font.copyright = COPYRIGHT

    # Vertical metrics: explicit values, no offsets from the glyph bounds.
    font.os2_winascent_add = False
    font.os2_windescent_add = False
    font.os2_typoascent_add = False
    font.os2_typodescent_add = False
    font.hhea_ascent_add = False
    font.hhea_descent_add = False
    font.os2_winascent = ASCENT
    font.os2_windescent = DESCENT
    font.os2_typoascent = ASCENT
    font.os2_typodescent = -DESCENT
    font.os2_typolinegap = LINE_GAP
    font.hhea_ascent = ASCENT
    font.hhea_descent = -DESCENT
    font.hhea_linegap = LINE_GAP
    font.os2_use_typo_metrics = False
    font.os2_capheight = int(DIAMETER)
    font.os2_xheight = int(DIAMETER)
    font.os2_weight = 400
    font.os2_width = 5
    font.os2_fstype = 0          # installable embedding
    font.os2_vendor = "TLRM"

    lang = "English (US)"
    for key, value in [
        ("Copyright", COPYRIGHT),
        ("Family", FAMILY),
        ("SubFamily", STYLE),
        ("UniqueID", "%s;%s;%s" % (VERSION, OWNER, FONTNAME)),
        ("Fullname", FULLNAME),
        ("Version", "Version " + VERSION),
        ("PostScriptName", FONTNAME),
        ("Manufacturer", OWNER),
        ("Designer", OWNER),
        ("Descriptor", "Eight moon phase symbols for Tellurim Calculator."),
        ("License", LICENSE),
        ("License URL", LICENSE_URL),
        ("Preferred Family", FAMILY),
        ("Preferred Styles", STYLE),
    ]:
        font.appendSFNTName(lang, key, value)

    notdef = font.createChar(-1, ".notdef")
    _draw(notdef, _notdef_contours())
    _finish(notdef)
    notdef.width = 1024

    space = font.createChar(0x20, "space")
    space.width = SPACE_ADVANCE

    for char, name, _desc, builder in PHASES:
        glyph = font.createChar(ord(char), name)
        _draw(glyph, builder())
        _finish(glyph)
        glyph.width = int(ADVANCE)

    # TrueType outlines are quadratic: convert, then clean up once more.
    font.is_quadratic = True
    for glyph in font.glyphs():
        if glyph.foreground.isEmpty():
            continue
        glyph.removeOverlap()
        glyph.correctDirection()
        glyph.round()
        glyph.canonicalStart()
        glyph.canonicalContours()
    return font


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1] in ("-h", "--help")):
        print("usage: %s [OUTPUT.ttf]" % os.path.basename(argv[0]))
        return 0 if len(argv) == 2 else 2
    if len(argv) == 2:
        output = argv[1]
    else:
        output = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "MoonPhases.ttf")
    font = build_font()
    font.generate(output, flags=("opentype", "no-FFTM-table",
                                 "omit-instructions", "no-hints"))
    font.close()
    print("wrote %s" % output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
