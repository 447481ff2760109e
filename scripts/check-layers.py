#!/usr/bin/env python3
"""Fails on an include that runs upward through the layers, with no exceptions.

The layers, lowest first: the numeric code (core/Units.*, core/Seawater.*: plain C++), the model of
each subsystem (the top of its folder) in the order core, i18n, tables, storage, dosing, salt,
journal, online; then their ui/ folders in the same order; app/ above them all. A file may include
its own layer and any layer below. Model files include no widget header.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SUBSYSTEMS = ["core", "i18n", "tables", "storage", "dosing", "salt", "journal", "online"]
NUMERIC = {"core/Units.h", "core/Units.cpp", "core/Seawater.h", "core/Seawater.cpp"}
LAYERS = ["numeric"] + SUBSYSTEMS + [s + "/ui" for s in SUBSYSTEMS] + ["app"]
WIDGET_HEADERS = re.compile(r"#\s*include\s*<(QtWidgets/|QWidget|QDialog|QLabel|QPushButton|QComboBox|QApplication|"
                            r"QMainWindow|QMessageBox|QLineEdit|QSpinBox|QDoubleSpinBox|QAbstractButton|QLayout|"
                            r"QGridLayout|QVBoxLayout|QHBoxLayout|QTableWidget|QFileDialog|QSplashScreen)>")
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(rel):
    if rel in NUMERIC:
        return "numeric"
    parts = rel.split("/")
    if parts[0] == "app":
        return "app"
    if parts[0] in SUBSYSTEMS:
        return parts[0] + "/ui" if len(parts) > 2 and parts[1] == "ui" else parts[0]
    return None


def main():
    problems = []
    for path in sorted(ROOT.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or not path.is_file():
            continue
        rel = path.relative_to(ROOT).as_posix()
        if rel.startswith(("build", "tests/", "bench/", "scripts/")):
            continue
        own = layer_of(rel)
        if own is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.search(line)
            if m:
                target = layer_of(m.group(1))
                if target is None and "/" in m.group(1):
                    problems.append(f"{rel}:{number}: includes {m.group(1)}, which belongs to no layer")
                elif target is not None and LAYERS.index(target) > LAYERS.index(own):
                    problems.append(f"{rel}:{number}: {own} includes {m.group(1)} of the higher layer {target}")
            if own == "numeric" and re.search(r"#\s*include\s*<Q", line):
                problems.append(f"{rel}:{number}: the numeric code includes Qt")
            elif "/ui" not in own and own != "app" and WIDGET_HEADERS.search(line):
                problems.append(f"{rel}:{number}: model code includes the widget header {line.strip()}")
    for p in problems:
        print(p)
    if not problems:
        print("every include runs downward through the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
