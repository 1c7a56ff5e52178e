#!/usr/bin/env python3
"""Writes the controls of one dialog of res/navlore.rc as a C++ table for the bare Win32 program
of the start-up benchmark, so that its window holds the same controls as navlore.exe's form:
    bench/form_controls.py res/navlore.rc IDD_NAVLORE_FORM > form-controls.inc
Each row: { class, text, style, x, y, cx, cy } in dialog units, the styles as the Win32 host gives
them (hosts/win32/Win32Host.cpp, controlStyle)."""
import re
import sys

CLASSES = {
    "STATIC": "Static", "EDIT": "Edit", "BUTTON": "Button", "DEFBUTTON": "Button",
    "RADIO": "Button", "GROUPBOX": "Button", "LISTBOX": "ListBox", "COMBOBOX": "ComboBox",
}
KIND_STYLES = {
    "STATIC": ["SS_LEFT"], "EDIT": ["ES_LEFT"], "BUTTON": ["BS_PUSHBUTTON"],
    "DEFBUTTON": ["BS_DEFPUSHBUTTON"], "RADIO": ["BS_AUTORADIOBUTTON"],
    "GROUPBOX": ["BS_GROUPBOX"], "LISTBOX": [], "COMBOBOX": [],
}
FLAG_STYLES = {
    "tabstop": "WS_TABSTOP", "border": "WS_BORDER", "vscroll": "WS_VSCROLL",
    "hscroll": "WS_HSCROLL", "group": "WS_GROUP",
}
KIND_FLAG_STYLES = {
    "EDIT": {"autohscroll": "ES_AUTOHSCROLL", "multiline": "ES_MULTILINE"},
    "LISTBOX": {"notify": "LBS_NOTIFY", "nointegralheight": "LBS_NOINTEGRALHEIGHT"},
    "COMBOBOX": {"droplist": "CBS_DROPDOWNLIST", "autohscroll": "CBS_AUTOHSCROLL"},
}
LINE = re.compile(r'^\s+(\w+)\s+(\S+)\s+"((?:[^"\\]|\\.)*)"\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)(.*)$')


def main(path, name):
    rows, inside = [], False
    with open(path, encoding="utf-8") as rc:
        for line in rc:
            if line.startswith("DIALOG "):
                inside = line.split()[1] == name
                continue
            if inside and line.startswith("END"):
                break
            m = LINE.match(line) if inside else None
            if not m or m.group(1) not in CLASSES:
                continue
            kind, _, text, x, y, cx, cy, flags = m.groups()
            flags = flags.split()
            styles = ["WS_CHILD"] + ([] if "hidden" in flags else ["WS_VISIBLE"])
            styles += KIND_STYLES[kind]
            styles += [FLAG_STYLES[f] for f in flags if f in FLAG_STYLES]
            extra = KIND_FLAG_STYLES.get(kind, {})
            styles += [extra[f] for f in flags if f in extra]
            if kind == "COMBOBOX" and "droplist" not in flags:
                styles.append("CBS_DROPDOWN")
            rows.append(f'{{L"{CLASSES[kind]}", L"{text}", {" | ".join(styles)}, '
                        f'{x}, {y}, {cx}, {cy}}},')
    if not rows:
        sys.exit(f"{path}: no controls in dialog {name}")
    print("\n".join(rows))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
