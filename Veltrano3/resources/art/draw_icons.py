#!/usr/bin/env python3
"""Draws the program's icons and cursors.

Every image is a small SVG drawn here: a coloured tile with a white glyph.
The icons of commands depict what they do; other tiles without a picture of
their own get one of a few plain glyphs.
SVG resources are written as they are; PNG, cursor and ICO resources are made
from the same SVG with ImageMagick (convert). Run it from any folder after
changing the list; it draws the files that are missing (--all: every file);
the results are committed.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(os.path.dirname(HERE), "Resources")
CONVERT = shutil.which("convert") or "/usr/bin/convert"

STATE_COLOURS = {
    "SmallboxBrightGrey": "#d3d3d3", "SmallboxDarkGreen": "#1b7a1b", "SmallboxDarkGrey": "#5a5a5a",
    "SmallboxDarkRed": "#9b1010", "SmallboxYellow": "#e8c500",
    "ControllerDisconnected": "#9b1010", "ControllerConnecting": "#e8c500",
    "ControllerConnected": "#1b7a1b", "ControllerDisconnecting": "#e08a00",
}

FOLDER_COLOURS = {
    "Application": "#1d4f91", "Cursors": "#000000", "States": "#607080", "DockWidgets": "#2f6f9f",
    "Views": "#2f6f9f", "VectorEditor": "#6a3d9a", "Navigation": "#3a7d44", "Geometrical": "#b15928",
    "Graf_Tools": "#1f78b4", "Modifiers": "#33a02c", "Organizers": "#e08a00", "IOs": "#8c564b",
    "Dialogs": "#6a51a3", "XOther": "#4d6d7d", "Icons": "#2b5f75",
}

GLYPHS = [
    '<circle cx="16" cy="16" r="7" fill="none" stroke="white" stroke-width="3"/>',
    '<path d="M16 7 L25 24 L7 24 Z" fill="white"/>',
    '<path d="M9 9 L23 23 M23 9 L9 23" stroke="white" stroke-width="3"/>',
    '<rect x="9" y="9" width="14" height="14" fill="none" stroke="white" stroke-width="3"/>',
    '<path d="M16 6 L26 16 L16 26 L6 16 Z" fill="white"/>',
    '<path d="M8 11 H24 M8 16 H24 M8 21 H24" stroke="white" stroke-width="2.5"/>',
    '<path d="M8 24 Q16 4 24 24" fill="none" stroke="white" stroke-width="3"/>',
    '<circle cx="16" cy="16" r="5" fill="white"/>',
]

W = 'stroke="white" fill="none" stroke-linecap="round" stroke-linejoin="round"'


def badge(sign, colour):
    """A small round sign in the lower right corner: plus, minus or cross."""
    lines = {"+": "M24 20.5 V27.5 M20.5 24 H27.5", "-": "M20.5 24 H27.5",
             "x": "M21.5 21.5 L26.5 26.5 M26.5 21.5 L21.5 26.5"}[sign]
    return (f'<circle cx="24" cy="24" r="6.5" fill="{colour}" stroke="white" stroke-width="1.5"/>'
            f'<path d="{lines}" stroke="white" stroke-width="2.2" stroke-linecap="round"/>')


PLUS, MINUS, CROSS = badge("+", "#1b7a1b"), badge("-", "#9b1010"), badge("x", "#9b1010")

FOLDER = '<path d="M5 10 V24 H25 V12 H15 L13 9 H6 Z" fill="white"/>'
OPEN_FOLDER = ('<path d="M5 9 H12 L14 11 H23 V14" ' + W + ' stroke-width="2"/>'
               '<path d="M5 9 V25 H23 L27 14 H9 L5 25" fill="white"/>')
DISK = ('<path d="M6 6 H22 L26 10 V26 H6 Z" fill="white"/>'
        '<rect x="10" y="6" width="10" height="7" fill="#2b5f75"/><rect x="16" y="7.5" width="2.5" height="4" fill="white"/>'
        '<rect x="10" y="17" width="12" height="7" fill="#2b5f75"/>')
PAGE = '<path d="M8 5 H19 L25 11 V27 H8 Z" fill="white"/><path d="M19 5 V11 H25" fill="none" stroke="#2b5f75" stroke-width="1.5"/>'
CONTROLLER = ('<rect x="5" y="8" width="22" height="14" rx="2" fill="white"/>'
              '<circle cx="10" cy="15" r="2" fill="#1b7a1b"/><path d="M15 13 H23 M15 17 H23" stroke="#2b5f75" stroke-width="2"/>'
              '<path d="M9 22 V25 M23 22 V25" stroke="white" stroke-width="2.5"/>')
MAGNIFIER = ('<circle cx="13" cy="13" r="7" ' + W + ' stroke-width="2.5"/>'
             '<path d="M18 18 L26 26" stroke="white" stroke-width="3.5" stroke-linecap="round"/>')
CORNERS = '<path d="M5 10 V5 H10 M22 5 H27 V10 M27 22 V27 H22 M10 27 H5 V22" ' + W + ' stroke-width="2.2"/>'
WINDOW = '<rect x="5" y="6" width="22" height="20" rx="1.5" ' + W + ' stroke-width="2.2"/><path d="M5 10.5 H27" stroke="white" stroke-width="2.5"/>'
BUBBLE = '<path d="M5 7 H27 V21 H14 L8 26 V21 H5 Z" fill="white"/>'
BUBBLE_LINES = '<path d="M9 12 H23 M9 16.5 H19" stroke="#2b5f75" stroke-width="2"/>'
PLAY = '<path d="M10 6 L25 16 L10 26 Z" fill="white"/>'
STOP = '<rect x="8" y="8" width="16" height="16" rx="1.5" fill="white"/>'
DASHED = 'stroke="white" stroke-width="1.8" fill="none" stroke-dasharray="3 2"'


def vertices(points, filled):
    """Square vertex marks, filled where the flag says so."""
    return "".join(f'<rect x="{x - 2.5}" y="{y - 2.5}" width="5" height="5" '
                   + ('fill="white"' if full else 'fill="#2b5f75" stroke="white" stroke-width="1.3"') + '/>'
                   for (x, y), full in zip(points, filled))


def polyline(points, extra=""):
    return f'<path d="M{" L".join(f"{x} {y}" for x, y in points)}" {W} stroke-width="2" {extra}/>'


ZIGZAG = [(6, 22), (12, 10), (20, 20), (26, 8)]
PATH_A = [(5, 13), (11, 7), (16, 13)]
PATH_B = [(16, 26), (22, 19), (27, 25)]
ARROW_RIGHT = '<path d="M18 16 H27 M23 12 L27 16 L23 20" ' + W + ' stroke-width="2.2"/>'
ARROW_LEFT = '<path d="M14 16 H5 M9 12 L5 16 L9 20" ' + W + ' stroke-width="2.2"/>'
CIRCULAR = '<path d="M24 10 A9.5 9.5 0 1 0 26 18" ' + W + ' stroke-width="2.6"/><path d="M26 4 V11 H19" ' + W + ' stroke-width="2.6"/>'
PENCIL = '<path d="M17 27 L18 22 L26 14 L30 18 L22 26 Z" fill="white" stroke="#2b5f75" stroke-width="1"/>'
GRID = '<path d="M5 5 H27 V27 H5 Z M12.3 5 V27 M19.6 5 V27 M5 12.3 H27 M5 19.6 H27" ' + W + ' stroke-width="1.6"/>'
CUBE_PARALLEL = ('<path d="M6 11 L16 6 L26 11 L26 22 L16 27 L6 22 Z M6 11 L16 16 L26 11 M16 16 V27" ' + W
                 + ' stroke-width="2"/>')
FRUSTUM = ('<path d="M4 8 L4 24 L12 20 L12 12 Z M12 12 L28 6 M12 20 L28 26 M28 6 V26" ' + W
           + ' stroke-width="2"/>')
ARROW_CURSOR = '<path d="M9 4 V24 L14 19 L18 27 L21 25.5 L17 18 H24 Z" fill="white"/>'
TREE = ('<path d="M9 7 V23 M9 13 H17 M9 23 H17" ' + W + ' stroke-width="2"/>'
        '<rect x="5" y="4" width="8" height="6" fill="white"/><rect x="17" y="10" width="9" height="6" fill="white"/>'
        '<rect x="17" y="20" width="9" height="6" fill="white"/>')
LIST_ROWS = ('<path d="M12 9 H26 M12 16 H26 M12 23 H26" stroke="white" stroke-width="2.5"/>'
             '<circle cx="7" cy="9" r="2" fill="white"/><circle cx="7" cy="16" r="2" fill="white"/><circle cx="7" cy="23" r="2" fill="white"/>')
CUBE_BADGE = ('<g transform="translate(17 17) scale(0.45)"><rect x="0" y="0" width="32" height="32" rx="6" fill="#1d4f91"/>'
              + CUBE_PARALLEL + '</g>')


def text(label, size=14):
    return (f'<text x="16" y="{16 + size * 0.36:.1f}" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="{size}" text-anchor="middle" fill="white">{label}</text>')


INTERACTION_OBJECT = ARROW_CURSOR + '<rect x="18" y="5" width="9" height="9" fill="none" stroke="white" stroke-width="1.8"/>'
INTERACTION_EDIT = polyline([(5, 24), (12, 8), (26, 12)]) + vertices([(5, 24), (12, 8), (26, 12)], [0, 1, 0]) + \
    '<path d="M15 13 V27 L18.5 23.5 L21 28.5 L23 27.5 L20.5 22.5 H25 Z" fill="white" stroke="#6a3d9a" stroke-width="0.8"/>'

SPECIAL_GLYPHS = {
    "Add": '<path d="M16 7 V25 M7 16 H25" stroke="white" stroke-width="4"/>',
    "Remove": '<path d="M7 16 H25" stroke="white" stroke-width="4"/>',
    "UpBig": '<path d="M16 6 L26 18 H20 V26 H12 V18 H6 Z" fill="white"/>',
    "DownBig": '<path d="M16 26 L26 14 H20 V6 H12 V14 H6 Z" fill="white"/>',
    "RedX_16": '<path d="M9 9 L23 23 M23 9 L9 23" stroke="white" stroke-width="5"/>',
    # The path-order commands show what they do: a single arrow moves one
    # step, an arrow onto a bar moves to the end.
    "PathMoveUp": '<path d="M16 6 L24 16 H19 V26 H13 V16 H8 Z" fill="white"/>',
    "PathMakeLast": '<path d="M16 26 L24 16 H19 V6 H13 V16 H8 Z" fill="white"/>',
    "PathMakeFirst": '<path d="M8 6 H24 M16 9 L24 18 H19 V26 H13 V18 H8 Z" stroke="white" stroke-width="2" fill="white"/>',
    "PathMoveDown": '<path d="M8 26 H24 M16 23 L24 14 H19 V6 H13 V14 H8 Z" stroke="white" stroke-width="2" fill="white"/>',
    "Up": '<path d="M16 7 L25 19 H7 Z" fill="white"/>',
    "Down": '<path d="M16 25 L25 13 H7 Z" fill="white"/>',
    "UpToFirst": '<path d="M7 7 H25 M16 11 L25 23 H7 Z" stroke="white" stroke-width="2" fill="white"/>',
    "DownToLast": '<path d="M7 25 H25 M16 21 L25 9 H7 Z" stroke="white" stroke-width="2" fill="white"/>',
    "Undo": '<path d="M24 23 Q24 11 12 11 M12 6 L6 11 L12 16" fill="none" stroke="white" stroke-width="3"/>',
    "Redo": '<path d="M8 23 Q8 11 20 11 M20 6 L26 11 L20 16" fill="none" stroke="white" stroke-width="3"/>',
    "ZoomIn": '<circle cx="14" cy="14" r="7" fill="none" stroke="white" stroke-width="2.5"/>'
              '<path d="M19 19 L26 26 M10 14 H18 M14 10 V18" stroke="white" stroke-width="2.5"/>',
    "ZoomOut": '<circle cx="14" cy="14" r="7" fill="none" stroke="white" stroke-width="2.5"/>'
               '<path d="M19 19 L26 26 M10 14 H18" stroke="white" stroke-width="2.5"/>',
    # File, options and program.
    "FileLoad": OPEN_FOLDER,
    "FileClearAndLoad": PAGE + '<path d="M16.5 13 V23 M11.5 18 H21.5 M13 14.5 L20 21.5 M20 14.5 L13 21.5" stroke="#e8c500" stroke-width="2"/>',
    "FileSave": DISK,
    "Explore": FOLDER + '<g transform="translate(12 10) scale(0.6)"><circle cx="13" cy="13" r="7" fill="#2b5f75" stroke="#2b5f75" stroke-width="5"/>' + MAGNIFIER + '</g>',
    "Preferences": '<path d="M6 9 H26 M6 16 L26 16 M6 23 H26" stroke="white" stroke-width="2"/>'
                   '<rect x="10" y="6" width="4" height="6" fill="white"/><rect x="19" y="13" width="4" height="6" fill="white"/>'
                   '<rect x="8" y="20" width="4" height="6" fill="white"/>',
    "Shutdown": '<path d="M11 9.5 A9 9 0 1 0 21 9.5" ' + W + ' stroke-width="3"/><path d="M16 5 V16" stroke="white" stroke-width="3" stroke-linecap="round"/>',
    "Manual": '<path d="M4 8 Q10 5 16 9 Q22 5 28 8 V25 Q22 22 16 26 Q10 22 4 25 Z M16 9 V26" fill="white" stroke="#2b5f75" stroke-width="1.5"/>',
    # Clipboard.
    "Cut": '<circle cx="10" cy="22" r="4" ' + W + ' stroke-width="2.5"/><circle cx="22" cy="22" r="4" ' + W + ' stroke-width="2.5"/>'
           '<path d="M12.5 19 L22 5 M19.5 19 L10 5" stroke="white" stroke-width="2.5" stroke-linecap="round"/>',
    "Copy": '<rect x="5" y="5" width="14" height="17" fill="white"/><rect x="12" y="10" width="15" height="18" fill="white" stroke="#2b5f75" stroke-width="2"/>',
    "Paste": '<rect x="6" y="7" width="18" height="21" rx="2" fill="white"/><rect x="11" y="4" width="8" height="6" rx="1.5" fill="white" stroke="#2b5f75" stroke-width="1.5"/>'
             '<path d="M10 15 H20 M10 19 H20 M10 23 H16" stroke="#2b5f75" stroke-width="2"/>',
    # Controllers and jobs.
    "ControllerAdd": CONTROLLER + PLUS,
    "ControllerRemove": CONTROLLER + MINUS,
    "ControllerConnect": '<path d="M3 16 H9 M23 16 H29" stroke="white" stroke-width="2.5"/>'
                         '<path d="M9 10 H15 V22 H9 Z M17 10 H23 V22 H17 Z" fill="white"/><path d="M15 13 H17 M15 19 H17" stroke="white" stroke-width="2"/>',
    "ControllerDisconnect": '<path d="M3 16 H7 M25 16 H29" stroke="white" stroke-width="2.5"/>'
                            '<path d="M7 10 H12 V22 H7 Z M20 10 H25 V22 H20 Z" fill="white"/><path d="M12 13 H14.5 M12 19 H14.5" stroke="white" stroke-width="2"/>'
                            '<path d="M19 6 L13 26" stroke="#e8c500" stroke-width="2.2"/>',
    "JobStart": PLAY,
    "JobAbort": STOP,
    # Layout of the view area.
    "LayoutSplitHorz": WINDOW + '<path d="M5 18.5 H27" stroke="white" stroke-width="2.2"/>',
    "LayoutSplitVert": WINDOW + '<path d="M16 10.5 V26" stroke="white" stroke-width="2.2"/>',
    "LayoutRemove": WINDOW + '<path d="M16 10.5 V26" stroke="white" stroke-width="2.2"/><rect x="17.5" y="12" width="8" height="12.5" fill="white" opacity="0.45"/>' + CROSS,
    "LayoutReset": WINDOW + '<g transform="translate(8 11) scale(0.5)">' + CIRCULAR + '</g>',
    "LayoutLoad": WINDOW + '<path d="M16 10.5 V26 M5 18.5 H16" stroke="white" stroke-width="2"/>'
                  '<g transform="translate(13 13) scale(0.55)"><rect x="2" y="4" width="28" height="24" rx="3" fill="#2b5f75"/>' + OPEN_FOLDER + '</g>',
    "LayoutSave": WINDOW + '<path d="M16 10.5 V26 M5 18.5 H16" stroke="white" stroke-width="2"/>'
                  '<g transform="translate(13 13) scale(0.55)"><rect x="3" y="3" width="26" height="26" rx="3" fill="#2b5f75"/>' + DISK + '</g>',
    # Messages.
    "ShowDetails": '<rect x="6" y="4" width="20" height="24" rx="2" fill="white"/>'
                   '<circle cx="16" cy="10" r="2" fill="#2b5f75"/><path d="M16 14 V24" stroke="#2b5f75" stroke-width="3"/>',
    "ShowList": LIST_ROWS,
    "DeleteCurrentMessage": BUBBLE + BUBBLE_LINES + CROSS,
    "DeleteAllMessages": '<path d="M9 4 H28 V15 H25" ' + W + ' stroke-width="2"/>'
                         '<path d="M4 9 H24 V21 H13 L8 25 V21 H4 Z" fill="white"/>' + CROSS,
    # Selections of objects.
    "SelectAll": '<rect x="4" y="4" width="24" height="24" ' + DASHED + '/><rect x="8" y="8" width="7" height="7" fill="white"/>'
                 '<circle cx="21" cy="12" r="3.5" fill="white"/><path d="M8 24 L12 18 L16 24 Z" fill="white"/><rect x="19" y="19" width="6" height="6" fill="white"/>',
    "DeselectAll": '<rect x="4" y="4" width="24" height="24" ' + DASHED + '/><rect x="8" y="8" width="7" height="7" fill="none" stroke="white" stroke-width="1.5"/>'
                   '<circle cx="21" cy="12" r="3.5" fill="none" stroke="white" stroke-width="1.5"/>' + CROSS,
    "InvertSelection": '<rect x="4" y="4" width="24" height="24" ' + DASHED + '/><path d="M4 4 H28 L4 28 Z" fill="white" opacity="0.9"/>'
                       '<circle cx="11" cy="11" r="3.5" fill="#2b5f75"/><circle cx="21" cy="21" r="3.5" fill="white"/>',
    "SelectNext": '<rect x="4" y="9" width="12" height="14" ' + DASHED + '/><rect x="7" y="12" width="6" height="8" fill="white"/>' + ARROW_RIGHT,
    "SelectPrev": '<rect x="16" y="9" width="12" height="14" ' + DASHED + '/><rect x="19" y="12" width="6" height="8" fill="white"/>' + ARROW_LEFT,
    # Views of the program.
    "JobControl": WINDOW + '<path d="M10 13 L19 18.5 L10 24 Z" fill="white"/><path d="M21 14 V24" stroke="white" stroke-width="2.5"/>',
    "VectorEditor": '<path d="M5 25 C9 8 23 24 27 7" ' + W + ' stroke-width="2.2"/>' + vertices([(5, 25), (27, 7)], [1, 1])
                    + '<path d="M5 25 L11 13 M27 7 L21 19" stroke="white" stroke-width="1" stroke-dasharray="2 1.5"/>',
    "NodeProperties": '<rect x="4" y="6" width="24" height="20" ' + W + ' stroke-width="2"/>'
                      '<path d="M4 12.7 H28 M4 19.3 H28 M13 6 V26" stroke="white" stroke-width="1.6"/>'
                      '<path d="M6.5 9.5 H10.5 M6.5 16 H10.5 M6.5 22.5 H10.5 M15.5 9.5 H25 M15.5 16 H22 M15.5 22.5 H24" stroke="white" stroke-width="2"/>',
    "Inspector": '<path d="M4 7 H15 M4 12 H11 M4 17 H9 M4 22 H10" stroke="white" stroke-width="2"/>'
                 '<g transform="translate(8 6)"><circle cx="10" cy="10" r="6" ' + W + ' stroke-width="2.5"/>'
                 '<path d="M14.5 14.5 L20 20" stroke="white" stroke-width="3.2" stroke-linecap="round"/></g>',
    "UIFileContainer": WINDOW + '<rect x="8" y="13" width="16" height="4" fill="none" stroke="white" stroke-width="1.4"/>'
                       '<rect x="15" y="20" width="9" height="4" rx="1" fill="white"/><rect x="8" y="20" width="4" height="4" fill="none" stroke="white" stroke-width="1.4"/>',
    "Messages": BUBBLE + BUBBLE_LINES,
    "Navigator": TREE,
    "Plugin": '<path d="M6 11 H12 A3 3 0 1 1 18 11 H24 V17 A3 3 0 1 1 24 23 V27 H6 Z" fill="white"/>',
    # Vector editor.
    "ViewMode2D": text("2D"),
    "ViewMode3D": text("3D"),
    "ProjectionModeParallel": CUBE_PARALLEL,
    "ProjectionModePerspective": FRUSTUM,
    "InteractionModeObject2D": INTERACTION_OBJECT,
    "InteractionModeObject3D": INTERACTION_OBJECT + CUBE_BADGE,
    "InteractionModeEdit2D": INTERACTION_EDIT,
    "InteractionModeEdit3D": INTERACTION_EDIT + CUBE_BADGE,
    "TransformationModeMove2D": '<path d="M16 4 V28 M4 16 H28" stroke="white" stroke-width="2.2"/>'
                                '<path d="M16 3 L20 8 H12 Z M16 29 L20 24 H12 Z M3 16 L8 12 V20 Z M29 16 L24 12 V20 Z" fill="white"/>',
    "TransformationModeRotate2D": CIRCULAR,
    "TransformationModeScale2D": '<rect x="4" y="14" width="14" height="14" fill="none" stroke="white" stroke-width="2"/>'
                                 '<path d="M11 21 L26 6 M18 6 H26 V14" ' + W + ' stroke-width="2.4"/>',
    "Grid": GRID,
    "LineStart": '<path d="M10 22 L26 8" stroke="white" stroke-width="2.2"/><circle cx="9" cy="23" r="4.5" fill="#e8c500" stroke="white" stroke-width="1.5"/>',
    "LineDirection": '<path d="M5 26 L27 6" stroke="white" stroke-width="2.2"/><path d="M21 8 L17 17 L12 12 Z" fill="white"/>',
    "previewUpdate": '<path d="M3 16 Q16 4 29 16 Q16 28 3 16 Z" fill="white"/><circle cx="16" cy="16" r="5" fill="#6a3d9a"/>'
                     '<circle cx="16" cy="16" r="2" fill="white"/>',
    "previewCancel": '<path d="M3 14 Q15 3 27 14 Q15 25 3 14 Z" fill="white"/><circle cx="15" cy="14" r="4.5" fill="#6a3d9a"/>' + CROSS,
    "AnimationStart": PLAY,
    "AnimationStop": STOP,
    "Animation": '<path d="M5 7 L16 16 L5 25 Z" fill="white"/><rect x="19" y="7" width="3.5" height="18" fill="white"/><rect x="24.5" y="7" width="3.5" height="18" fill="white"/>',
    "AnimationAccelerate": '<path d="M3 8 L13 16 L3 24 Z M13 8 L23 16 L13 24 Z" fill="white"/>' + PLUS,
    "AnimationDeccelerate": '<path d="M3 8 L13 16 L3 24 Z M13 8 L23 16 L13 24 Z" fill="white"/>' + MINUS,
    # Zoom.
    "ZoomToAllObjects": CORNERS + '<rect x="9" y="9" width="6" height="6" fill="white"/><circle cx="20" cy="12" r="3" fill="white"/>'
                        '<path d="M9 23 L12.5 17 L16 23 Z" fill="white"/><rect x="18" y="18" width="5" height="5" fill="white"/>',
    "ZoomToSelection": CORNERS + '<rect x="9.5" y="9.5" width="13" height="13" ' + DASHED + '/><rect x="13" y="13" width="6" height="6" fill="white"/>',
    "ZoomToPage": CORNERS + '<path d="M10 8 H19 L23 12 V24 H10 Z" fill="white"/>',
    # Raw-lines editing: vertices are small squares, white when selected.
    "AddDot": '<circle cx="13" cy="13" r="5" fill="white"/>' + PLUS,
    "NewLine": polyline([(5, 22), (18, 8)]) + vertices([(5, 22), (18, 8)], [1, 1]) + PLUS,
    "InsertVertex": polyline([(4, 20), (26, 8)]) + vertices([(4, 20), (15, 14), (26, 8)], [0, 1, 0]) + PLUS,
    "DeleteVertex": polyline([(4, 14), (14, 8), (26, 14)]) + vertices([(4, 14), (14, 8), (26, 14)], [0, 1, 0]) + CROSS,
    "DeleteSelection": polyline(ZIGZAG[:3]) + vertices(ZIGZAG[:3], [1, 1, 1]) + CROSS,
    "AppendLine": polyline([(4, 24), (10, 10), (17, 18)]) + vertices([(4, 24), (10, 10), (17, 18)], [0, 0, 1])
                  + '<path d="M17 18 L27 6" stroke="white" stroke-width="2" stroke-dasharray="3 2"/><path d="M27 6 L21 8 L25 12 Z" fill="white"/>',
    "PrependLine": polyline([(28, 24), (22, 10), (15, 18)]) + vertices([(28, 24), (22, 10), (15, 18)], [0, 0, 1])
                   + '<path d="M15 18 L5 6" stroke="white" stroke-width="2" stroke-dasharray="3 2"/><path d="M5 6 L11 8 L7 12 Z" fill="white"/>',
    "Connect": polyline([(7, 22), (25, 10)]) + vertices([(7, 22), (25, 10)], [1, 1]),
    "Open": '<path d="M7 22 L13 18 M19 14 L25 10" stroke="white" stroke-width="2"/>' + vertices([(7, 22), (25, 10)], [1, 1])
            + '<path d="M18 21 L14 11" stroke="#e8c500" stroke-width="1.8"/>',
    "Join": polyline([(3, 16), (9, 16)]) + polyline([(23, 16), (29, 16)])
            + '<path d="M10 11 L15 16 L10 21 M22 11 L17 16 L22 21" ' + W + ' stroke-width="2"/>' + vertices([(16, 16)], [1]),
    "Split": polyline([(3, 16), (8, 16)]) + polyline([(24, 16), (29, 16)])
             + '<path d="M15 11 L10 16 L15 21 M17 11 L22 16 L17 21" ' + W + ' stroke-width="2"/>' + vertices([(8, 16), (24, 16)], [1, 1]),
    "SelectAllVertices": polyline(ZIGZAG) + vertices(ZIGZAG, [1, 1, 1, 1]),
    "DeselectAllVertices": polyline(ZIGZAG) + vertices(ZIGZAG, [0, 0, 0, 0]),
    "InvertVertexSelection": polyline(ZIGZAG) + vertices(ZIGZAG, [1, 0, 1, 0])
                             + '<path d="M12 26 Q16 30 20 26" ' + W + ' stroke-width="1.5"/>',
    "SelectNextVertex": polyline([(4, 10), (12, 22)]) + vertices([(4, 10), (12, 22)], [0, 1]) + ARROW_RIGHT,
    "SelectPreviousVertex": polyline([(20, 22), (28, 10)]) + vertices([(20, 22), (28, 10)], [1, 0]) + ARROW_LEFT,
    "SelectNextPath": polyline(PATH_A) + vertices(PATH_A, [0, 0, 0]) + polyline(PATH_B) + vertices(PATH_B, [1, 1, 1])
                      + '<path d="M18 7 H25 V13 M22 10 L25 13 L28 10" ' + W + ' stroke-width="1.8"/>',
    "SelectPreviousPath": polyline(PATH_A) + vertices(PATH_A, [1, 1, 1]) + polyline(PATH_B) + vertices(PATH_B, [0, 0, 0])
                          + '<path d="M14 24 H7 V18 M4 21 L7 18 L10 21" ' + W + ' stroke-width="1.8"/>',
    "SelectPath": polyline([(4, 22), (10, 8), (18, 14)]) + vertices([(4, 22), (10, 8), (18, 14)], [1, 1, 1]) + PLUS,
    "DeselectPath": polyline([(4, 22), (10, 8), (18, 14)]) + vertices([(4, 22), (10, 8), (18, 14)], [0, 0, 0]) + MINUS,
    "EditSelection": polyline([(4, 20), (10, 6), (17, 12)]) + vertices([(4, 20), (10, 6), (17, 12)], [1, 1, 1]) + PENCIL,
    "PathReverse": '<path d="M6 10 H22 M18 6 L22 10 L18 14 M26 22 H10 M14 18 L10 22 L14 26" ' + W + ' stroke-width="2.4"/>',
    "SetAsStartPoint": polyline([(8, 26), (18, 22), (27, 26)]) + vertices([(18, 22), (27, 26)], [0, 0])
                       + '<path d="M8 27 V5" stroke="white" stroke-width="2"/><path d="M8 5 L20 9 L8 13 Z" fill="#e8c500"/>',
    "CreateFromSubnodes": '<path d="M6 5 V15 M6 10 H10 M6 15 H10" stroke="white" stroke-width="1.6"/>'
                          '<rect x="3" y="3" width="6" height="4" fill="white"/><rect x="10" y="8" width="5" height="4" fill="white"/>'
                          '<rect x="10" y="13" width="5" height="4" fill="white"/>'
                          '<path d="M17 11 H22 L20 9 M22 11 L20 13" ' + W + ' stroke-width="1.6"/>'
                          + polyline([(6, 27), (14, 20), (21, 26), (28, 17)]) + vertices([(6, 27), (14, 20), (21, 26), (28, 17)], [1, 1, 1, 1]),
    # Job nodes: the classifications of the Create tool bar and the common
    # node kinds of its menus.
    "Job": '<rect x="7" y="6" width="18" height="22" rx="2" fill="white"/><rect x="12" y="3" width="8" height="6" rx="1.5" fill="white" stroke="#2b5f75" stroke-width="1.5"/>'
           '<path d="M13 13 L21 18 L13 23 Z" fill="#2b5f75"/>',
    "Jobs": '<rect x="4" y="4" width="16" height="20" rx="2" fill="white" opacity="0.6"/><rect x="10" y="8" width="16" height="20" rx="2" fill="white"/>'
            '<path d="M15 13 L22 18 L15 23 Z" fill="#2b5f75"/>',
    "Transform": '<rect x="4" y="14" width="12" height="12" fill="none" stroke="white" stroke-width="1.8" stroke-dasharray="3 2"/>'
                 '<rect x="14" y="5" width="13" height="13" fill="white"/><path d="M10 20 L16 14" stroke="white" stroke-width="2"/>',
    "Transform3D": CUBE_PARALLEL + '<path d="M3 28 L9 22 M3 28 H8 M3 28 V23" stroke="white" stroke-width="1.8"/>',
    "Rectangle": '<rect x="5" y="8" width="22" height="16" fill="none" stroke="white" stroke-width="2.8"/>',
    "Ellipse": '<ellipse cx="16" cy="16" rx="11" ry="7.5" fill="none" stroke="white" stroke-width="2.8"/>',
    "Line": '<path d="M6 26 L26 6" stroke="white" stroke-width="3" stroke-linecap="round"/>',
    "Polygon": '<path d="M16 4 L27 12 L23 26 H9 L5 12 Z" fill="none" stroke="white" stroke-width="2.6" stroke-linejoin="round"/>',
    "Dot": '<circle cx="16" cy="16" r="5.5" fill="white"/>',
    "Spline": '<path d="M4 24 C10 2 20 30 28 8" fill="none" stroke="white" stroke-width="2.8"/>',
    "Text": text("T", 22),
    "Barcode": '<path d="M6 7 V25 M9.5 7 V25 M14 7 V25 M19 7 V25 M24.5 7 V25" stroke="white" stroke-width="2"/>'
               '<path d="M11.5 7 V25 M21.5 7 V25 M26 7 V25" stroke="white" stroke-width="1"/>',
    "Barcode2D": '<path d="M5 5 H13 V13 H5 Z M19 5 H27 V13 H19 Z M5 19 H13 V27 H5 Z" fill="none" stroke="white" stroke-width="2"/>'
                 '<rect x="8" y="8" width="2" height="2" fill="white"/><rect x="22" y="8" width="2" height="2" fill="white"/>'
                 '<rect x="8" y="22" width="2" height="2" fill="white"/><path d="M17 17 H20 V20 H17 Z M22 20 H25 V23 H22 Z M18 24 H21 V27 H18 Z M24 16 H27 V19 H24 Z" fill="white"/>',
    "CollectFolder": FOLDER,
    "Repeat": '<path d="M7 17 V12 H23 M19 8 L23 12 L19 16 M25 15 V20 H9 M13 24 L9 20 L13 16" ' + W + ' stroke-width="2.4"/>',
    "Script": text("{ }", 14),
    "Memo": '<path d="M6 5 H26 V20 L19 27 H6 Z" fill="white"/><path d="M19 27 V20 H26" fill="none" stroke="#2b5f75" stroke-width="1.5"/>'
            '<path d="M10 10 H22 M10 14 H22 M10 18 H16" stroke="#2b5f75" stroke-width="1.8"/>',
    "Unknown": text("?", 22),
    "Delay": '<path d="M9 5 H23 M9 27 H23 M10 5 Q10 13 16 16 Q10 19 10 27 M22 5 Q22 13 16 16 Q22 19 22 27" ' + W + ' stroke-width="2"/>'
             '<path d="M12.5 25 L16 21 L19.5 25 Z" fill="white"/>',
    "Clock": '<circle cx="16" cy="16" r="10" fill="none" stroke="white" stroke-width="2.5"/><path d="M16 9 V16 L21 19" ' + W + ' stroke-width="2.2"/>',
    "Counter": text("123", 11),
    "Conditional": '<path d="M16 4 L27 16 L16 28 L5 16 Z" fill="none" stroke="white" stroke-width="2.4"/>' + text("?", 12),
    "Pen": '<path d="M16 4 L23 16 L18 28 H14 L9 16 Z" fill="white"/><path d="M16 9 V18" stroke="#2b5f75" stroke-width="1.8"/><circle cx="16" cy="19" r="1.8" fill="#2b5f75"/>',
    "Pens": '<g transform="translate(-5 0)"><path d="M16 4 L23 16 L18 28 H14 L9 16 Z" fill="white" opacity="0.6"/></g>'
            '<g transform="translate(5 0)"><path d="M16 4 L23 16 L18 28 H14 L9 16 Z" fill="white"/></g>',
    "PenSection": '<path d="M6 8 H26 M6 16 L26 16 M6 24 H26" stroke="white" stroke-width="2" stroke-dasharray="4 2"/>'
                  '<path d="M16 4 L21 12 L18 20 H14 L11 12 Z" fill="white"/>',
    "CircleText": '<path d="M6 20 A10 10 0 0 1 26 20" fill="none" stroke="white" stroke-width="1.5" stroke-dasharray="2 2"/>'
                  '<text x="16" y="17" font-family="DejaVu Sans" font-weight="bold" font-size="10" text-anchor="middle" fill="white">abc</text>',
    "SplitText": '<text x="10" y="22" font-family="DejaVu Sans" font-weight="bold" font-size="15" text-anchor="middle" fill="white">A</text>'
                 '<text x="23" y="22" font-family="DejaVu Sans" font-weight="bold" font-size="15" text-anchor="middle" fill="white">B</text>'
                 '<path d="M16.5 5 V27" stroke="white" stroke-width="1.5" stroke-dasharray="2 2"/>',
    "ConcCircles": '<circle cx="16" cy="16" r="11" fill="none" stroke="white" stroke-width="2"/><circle cx="16" cy="16" r="6.5" fill="none" stroke="white" stroke-width="2"/>'
                   '<circle cx="16" cy="16" r="2" fill="white"/>',
    "Spiro": '<path d="M16 16 A1.5 1.5 0 0 1 19 16 A3 3 0 0 1 13 16 A4.5 4.5 0 0 1 22 16 A6 6 0 0 1 10 16 A7.5 7.5 0 0 1 25 16 A9 9 0 0 1 7 16" fill="none" stroke="white" stroke-width="2"/>',
    "Spiro3D": '<path d="M6 9 Q16 3 26 9 Q16 15 6 15 Q16 21 26 21 Q16 27 6 27" fill="none" stroke="white" stroke-width="2.2"/>',
    "RawLines": polyline([(4, 24), (10, 8), (16, 20), (22, 6), (28, 18)]) + vertices([(4, 24), (10, 8), (16, 20), (22, 6), (28, 18)], [1, 1, 1, 1, 1]),
    "Rastergraphics": '<rect x="5" y="6" width="22" height="20" fill="none" stroke="white" stroke-width="2"/>'
                      '<circle cx="11" cy="12" r="2.5" fill="white"/><path d="M6 25 L14 16 L19 21 L22 18 L27 24 V25 Z" fill="white"/>',
    "Scan3D": CUBE_PARALLEL + '<path d="M3 4 L16 16" stroke="#e8c500" stroke-width="2"/>',
    "TestPat": '<rect x="5" y="5" width="10" height="10" fill="white"/><rect x="17" y="17" width="10" height="10" fill="white"/>'
               '<rect x="17" y="5" width="10" height="10" fill="none" stroke="white" stroke-width="1.5"/><rect x="5" y="17" width="10" height="10" fill="none" stroke="white" stroke-width="1.5"/>',
    "Fill": '<rect x="5" y="5" width="22" height="22" fill="none" stroke="white" stroke-width="2.2"/>'
            '<path d="M5 11 L11 5 M5 18 L18 5 M5 25 L25 5 M11 27 L27 11 M18 27 L27 18" stroke="white" stroke-width="1.6"/>',
    "PenLink": '<path d="M11 4 L16 13 L13 22 H9 L6 13 Z" fill="white"/>'
               '<path d="M18 20 a3.5 3.5 0 0 1 5 -5 l2 2 a3.5 3.5 0 0 1 -5 5 Z M22 16 l4 -4" fill="none" stroke="white" stroke-width="2"/>',
    "PenSet": '<path d="M11 4 L16 13 L13 22 H9 L6 13 Z" fill="white"/><path d="M18 16 H27 M18 21 H27 M18 26 H27" stroke="white" stroke-width="2"/>',
    "Flush": '<path d="M6 8 H26 M6 14 H26" stroke="white" stroke-width="2"/><path d="M16 17 V26 M11 22 L16 27 L21 22" ' + W + ' stroke-width="2.5"/>',
    "Tile": '<path d="M5 5 H27 V27 H5 Z M16 5 V27 M5 16 H27" ' + W + ' stroke-width="2"/><rect x="7" y="7" width="7" height="7" fill="white"/>',
    "Tiling": '<path d="M5 5 H27 V27 H5 Z M12.3 5 V27 M19.6 5 V27 M5 16 H27" ' + W + ' stroke-width="1.8"/>'
              '<rect x="6.5" y="6.5" width="4.5" height="8" fill="white"/><rect x="21" y="17.5" width="4.5" height="8" fill="white"/>',
    "Mat2Off": '<path d="M9 6 H6 V26 H9 M23 6 H26 V26 H23" ' + W + ' stroke-width="2"/><circle cx="12" cy="12" r="1.8" fill="white"/><circle cx="20" cy="12" r="1.8" fill="white"/>'
               '<circle cx="12" cy="20" r="1.8" fill="white"/><circle cx="20" cy="20" r="1.8" fill="white"/>',
    "PosList": '<path d="M14 9 H27 M14 16 H27 M14 23 H27" stroke="white" stroke-width="2"/>'
               '<path d="M7 6 V12 M4 9 H10 M7 13 V19 M4 16 H10 M7 20 V26 M4 23 H10" stroke="white" stroke-width="1.6"/>',
    "ExtMat2Off": '<path d="M9 6 H6 V26 H9 M23 6 H26 V26 H23" ' + W + ' stroke-width="2"/><path d="M10 16 H20 M16 12 L20 16 L16 20" ' + W + ' stroke-width="2"/>',
    "ExtPos": '<path d="M16 5 V27 M5 16 H27" stroke="white" stroke-width="1.6"/><circle cx="16" cy="16" r="6" fill="none" stroke="white" stroke-width="2"/>'
              '<path d="M3 6 H9 M6 3 L9 6 L6 9" ' + W + ' stroke-width="1.6"/>',
    "ExtRep": '<path d="M7 17 V12 H23 M19 8 L23 12 L19 16 M25 15 V20 H9 M13 24 L9 20 L13 16" ' + W + ' stroke-width="2"/>'
              '<path d="M2 3 H8 M5 0 L8 3 L5 6" ' + W + ' stroke-width="1.4"/>',
    "CuttingEdge": '<path d="M4 24 H28" stroke="white" stroke-width="2"/><path d="M8 24 L14 8 L20 24" fill="none" stroke="white" stroke-width="2.4"/>'
                   '<path d="M14 8 V4" stroke="#e8c500" stroke-width="2"/>',
    "Info": '<circle cx="16" cy="16" r="11" fill="white"/><circle cx="16" cy="10" r="2" fill="#2b5f75"/><path d="M16 14 V23" stroke="#2b5f75" stroke-width="3"/>',
    "Input": '<rect x="4" y="10" width="24" height="12" rx="2" fill="white"/><path d="M9 13 V19" stroke="#2b5f75" stroke-width="2"/>',
    "ExtCmd": '<rect x="4" y="6" width="24" height="20" rx="2" fill="white"/><path d="M8 11 L12 15 L8 19 M14 20 H21" fill="none" stroke="#2b5f75" stroke-width="2"/>',
    "ExtSelect": '<path d="M6 8 H26 M6 16 L26 16 M6 24 H26" stroke="white" stroke-width="2"/><circle cx="9" cy="16" r="3.5" fill="#e8c500" stroke="white" stroke-width="1.5"/>',
    "FrameGrabber": '<rect x="4" y="9" width="24" height="17" rx="2" fill="white"/><rect x="11" y="5" width="10" height="5" fill="white"/>'
                    '<circle cx="16" cy="17" r="5" fill="#2b5f75"/><circle cx="16" cy="17" r="2.5" fill="white"/>',
    "HostExec": '<rect x="5" y="5" width="22" height="15" rx="1.5" fill="none" stroke="white" stroke-width="2"/><path d="M11 26 H21 M16 20 V26" stroke="white" stroke-width="2"/>'
                '<path d="M13 9 L20 12.5 L13 16 Z" fill="white"/>',
    "Query": BUBBLE + text("?", 12).replace('y="20.3"', 'y="18.5"'),
    "PositionEncoder": '<circle cx="16" cy="16" r="10" fill="none" stroke="white" stroke-width="2"/>'
                       '<path d="M16 6 V10 M26 16 H22 M16 26 V22 M6 16 H10 M23 9 L20 12 M23 23 L20 20 M9 23 L12 20 M9 9 L12 12" stroke="white" stroke-width="2"/>'
                       '<circle cx="16" cy="16" r="2.5" fill="white"/>',
}

# Tiles whose colour tells their meaning rather than their folder.
COLOUR_OF_STEM = {"JobStart": "#1b7a1b", "JobAbort": "#9b1010", "Shutdown": "#9b1010"}


def colour_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem in STATE_COLOURS:
        return STATE_COLOURS[stem]
    if stem == "RedX_16":
        return "#c81e1e"
    if stem in COLOUR_OF_STEM:
        return COLOUR_OF_STEM[stem]
    folder = os.path.basename(os.path.dirname(path))
    return FOLDER_COLOURS.get(folder, "#2b5f75")


def glyph_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem.endswith("_18x18"):
        stem = stem[:-len("_18x18")]
    if stem in SPECIAL_GLYPHS:
        return SPECIAL_GLYPHS[stem]
    if stem.startswith("Smallbox"):
        return ""
    digest = hashlib.sha1(stem.encode()).digest()
    return GLYPHS[digest[0] % len(GLYPHS)]


def tile_svg(path, size):
    colour = colour_of(path)
    # Glyph parts drawn in the tile colour follow the tile.
    glyph = glyph_of(path).replace("#2b5f75", colour)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 32 32">'
            f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{colour}"/>{glyph}</svg>\n')


def cursor_svg(path):
    # Arrow tip at (1, 1), the cursors' hot spot, and the tool's glyph beside it.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            '<path d="M1 1 L1 15 L5 11 L8 17 L10 16 L7 10 L13 10 Z" fill="black" stroke="white"/>'
            f'<g transform="translate(14 14) scale(0.55)"><rect x="1" y="1" width="30" height="30" rx="6" '
            f'fill="#303030"/>{glyph_of(path)}</g></svg>\n')


# Rotation grips of the 2D editor: black arrows with a white rim on a clear
# ground, 16 x 16. Corners rotate (a curved arrow), edges slant (a double
# arrow along the edge), the centre is a cross hair.
ROTATION_HANDLE_ANGLES = {"ArrowTopLeft": 0, "ArrowTopRight": 90, "ArrowBottomRight": 180, "ArrowBottomLeft": 270,
                          "ArrowTopMid": 0, "ArrowMidRight": 90, "ArrowBottomMid": 180, "ArrowMidLeft": 270}


def rotation_handle_svg(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem == "Center":
        shape = ('<circle cx="16" cy="16" r="9" fill="none" stroke="white" stroke-width="6"/>'
                 '<path d="M16 3 V29 M3 16 H29" stroke="white" stroke-width="6"/>'
                 '<circle cx="16" cy="16" r="9" fill="none" stroke="black" stroke-width="3"/>'
                 '<path d="M16 3 V29 M3 16 H29" stroke="black" stroke-width="3"/>')
    else:
        if stem in ("ArrowTopLeft", "ArrowTopRight", "ArrowBottomLeft", "ArrowBottomRight"):
            # Quarter circle round the selection's corner, heads at both ends.
            body = ('<path d="M7 27 Q7 7 27 7" fill="none" stroke="{c}" stroke-width="{w}"/>'
                    '<path d="M2 22 L7 30 L12 22 Z M22 2 L30 7 L22 12 Z" fill="{c}" stroke="{c}" stroke-width="{r}"/>')
        else:
            body = ('<path d="M6 16 L26 16" stroke="{c}" stroke-width="{w}"/>'
                    '<path d="M9 9 L2 16 L9 23 Z M23 9 L30 16 L23 23 Z" fill="{c}" stroke="{c}" stroke-width="{r}"/>')
        # The points are turned here: the converter mis-draws rotated groups.
        quarter = ROTATION_HANDLE_ANGLES[stem] // 90

        def turn(match):
            x, y = float(match.group(1)), float(match.group(2))
            for _ in range(quarter):
                x, y = 32 - y, x
            return f"{x:g} {y:g}"

        body = re.sub(r"(-?\d+(?:\.\d+)?) (-?\d+(?:\.\d+)?)(?=[ \"ZLQ])", turn, body)
        shape = body.format(c="white", w=7, r=3) + body.format(c="black", w=3, r=0.5)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 32 32">{shape}</svg>\n'


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(data)


def to_raster(svg, target, size):
    subprocess.run([CONVERT, "-background", "none", "-density", "300", svg, "-resize", f"{size}x{size}",
                    target], check=True)


def main(resource_list, redraw_all):
    with open(resource_list, encoding="utf-8") as file:
        lines = [line.strip() for line in file]
    # The files listed after the "# actions" line show commands in menus and
    # tool bars: each needs a picture of its own that depicts the command.
    actions_from = lines.index("# actions") if "# actions" in lines else len(lines)
    paths = [(line, index > actions_from) for index, line in enumerate(lines) if line and not line.startswith("#")]
    lacking = [line for line, action in paths
               if action and os.path.splitext(os.path.basename(line))[0].replace("_18x18", "") not in SPECIAL_GLYPHS]
    if lacking:
        sys.exit("no picture drawn for: " + ", ".join(lacking))
    with tempfile.TemporaryDirectory() as scratch:
        for relative, _ in paths:
            target = os.path.join(ROOT, relative)
            if os.path.exists(target) and not redraw_all:
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            stem, extension = os.path.splitext(relative)
            size = 18 if stem.endswith("_18x18") else 16 if stem.endswith("_16") else 32
            if relative.startswith("Textures/RotationHandles/"):
                size = 16
                source = rotation_handle_svg(relative)
            elif relative.startswith("Cursors/"):
                source = cursor_svg(relative)
            else:
                source = tile_svg(relative, size)
            if extension == ".svg":
                write(target, source)
                continue
            svg = os.path.join(scratch, "image.svg")
            write(svg, source)
            if extension == ".png":
                to_raster(svg, target, size)
            elif extension == ".ico":
                sizes = []
                for each in (16, 32, 48, 256):
                    png = os.path.join(scratch, f"icon{each}.png")
                    to_raster(svg, png, each)
                    sizes.append(png)
                subprocess.run([CONVERT] + sizes + [target], check=True)


if __name__ == "__main__":
    arguments = [argument for argument in sys.argv[1:] if argument != "--all"]
    main(arguments[0] if arguments else os.path.join(HERE, "resources.txt"), "--all" in sys.argv[1:])
