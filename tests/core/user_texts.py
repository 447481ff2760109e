#!/usr/bin/env python3
"""Lists the texts for the user that the program's sources write as literals instead of taking
them from the text table (i18n/texts/ui_texts.tsv), where every language has them.

A literal counts as a text for the user when it reads as words ("cannot be read", "Min") and
either holds a phrase of two words or more, or is handed straight to a call that shows it (a
caption, a hint, a message box, a notice). Not counted: comments; log lines (qWarning, qDebug,
the start-up timing log, stderr); style sheets and date patterns; the names of the name
declarations; and the few wordings that the program keeps in one form in every language (fixed
wordings that earlier versions wrote the same way, the fixed pieces of file formats), each listed below with why.

The model code of i18n/ and tables/ is not searched: it holds the language data themselves (texts
given per language, product and recipe names).

Usage: user_texts.py <source root>    checks the program's folders
       user_texts.py --self-test      checks the checker on samples of its own
"""
import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from number_conversions import check_files, run_checker, sample_failures, source_files, split_code  # noqa: E402

FOLDERS = ["app", "core", "storage", "salt", "dosing", "journal", "online", "i18n/ui", "tables/ui"]
SUFFIXES = {".cpp", ".h"}

# Texts kept in one wording in every language, and why.
FIXED = {
    "There have been errors interpreting the Ini-File!": "the settings file's error report, a fixed English text",
    "Error in Line:": "the settings file's error report",
    "   value= [": "the settings file's error report",
    "Error in Line:0   value= [%1]\\r\\n": "the settings file's error report",
    "Error loading Bitmap (%1) from resource\\r\\n": "the image lists' load report, a fixed text",
    "Programm Information: %1 Non-Unique GUIDs have been replaced": "a fixed message of the measurement file",
    "The source path does not exist !": "a fixed English message of the folder move",
    "The destination path does not exist !": "a fixed English message of the folder move",
    "Do you really want to reset all programm settings?\\r\\n(Program will be terminated afterwards)":
        "one wording in all languages",
    "Error importing waterparameters": "a fixed message of the legacy measurement import",
    "Error importing this line": "a fixed message of the legacy measurement import",
    "Error: i couldn't write to your Roaming Directory!!!": "a fixed message of the start-up",
    "Tank name: [": "a line of the file TankInfo.txt",
    "Application-Path: ": "the info page's fixed line",
    "Desktop:%1x%2   Screen:%3x%4": "the info page's fixed line",
    "Info": "the info page's and the info window's fixed caption",
    "Contact": "the info page's fixed section header",
    "Disclaimer": "the terms-of-use form's and the info page's fixed caption",
    "Versions": "the info page's fixed link",
    "Orlo Calculator (V%1)": "the subject of the contact mail",
    "OrloCalculator Backup": "the backup form's fixed caption",
    "More": "the fixed caption of the \"more\" panel",
    "Mini FAQ": "the info window's fixed caption for a FAQ answer",
    "This compendium is not yet available in your language": "a fixed message of the compendium download",
    "\\r\\n\\r\\nTank-ID: ": "the fixed piece of the tank name's hint",
    "Mozilla/3.0 (compatible; Indy Library)": "the requests' User-Agent header, no text for the user",
    "gzip, deflate": "the requests' Accept-Encoding header, no text for the user",
    "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/96.0.4664.110 Safari/537.36": "the laboratory request's User-Agent header, no text for the user",
    "Error encountered during GET: ": "the sync service's fixed error texts, in one wording in every language",
    "404 Not Found": "the status line the laboratory reply is searched for, no text for the user",
    "403 Forbidden": "the status line the laboratory reply is searched for, no text for the user",
    "Exception posting an %1: ": "the sync service's fixed error texts",
    "Error responded updating an %1: ": "the sync service's fixed error texts",
    "Exception deleting an %1: ": "the sync service's fixed error texts",
    "Error responded deleting an %1: ": "the sync service's fixed error texts",
    "InputFile not found": "the sync service's fixed error texts",
    "Exception uploading an image to Nimbo: ": "the sync service's fixed error texts",
    "Error responded updating an Nimbo-picture: ": "the sync service's fixed error texts",
    "File: %1 is in use and can't be created/overwritten": "the sync service's fixed error texts",
    "File: %1 already exists and won't be created/overwritten": "the sync service's fixed error texts",
    "Picture couldn't be downloaded: ": "the sync service's fixed error texts",
    "Incorrect tank-ID Format": "the sync service's fixed refusals of a delete",
    "Incorrect Measurement-ID Format": "the sync service's fixed refusals of a delete",
    "Incorrect note-ID Format": "the sync service's fixed refusals of a delete",
    "Incorrect Journal-ID Format": "the sync service's fixed refusals of a delete",
    "Incorrect animal-ID Format": "the sync service's fixed refusals of a delete",
    "Incorrect format of Picture-ID": "the sync service's fixed refusals of a delete",
    "Download Measurement (T%1,%2)": "the fixed progress text of the measurement download",
    "Download Note (T%1,%2)": "the fixed progress text of the note download",
    "Download Picture (T%1,%2)": "the fixed progress text of the picture download",
    "Error: File not Found": "the fixed message of a picture's save-a-copy without its file",
    "JPG image (*.jpg)": "the fixed filter of a picture's save-a-copy dialog",
    "Animal-#: ": "the animal page's fixed grey picture labels",
    "Image-#: ": "the animal page's fixed grey picture labels",
    "Total Images: ": "the animal page's fixed grey picture labels",
    "Animal-ID: ": "the fixed piece of the animal editor header's hint",
    "Nimbo-picture entry": "a word of the sync service's fixed error texts",
    "multipart/form-data; boundary=": "a piece of the HTTP upload's format",
    "\\r\\nContent-Disposition: form-data; name=\\\"picture\\\"; filename=\\\"": "a piece of the HTTP upload's format",
    "\\\"\\r\\nContent-Type: image/jpg\\r\\n\\r\\n": "a piece of the HTTP upload's format",
    "\\r\\nProxy-Connection: close\\r\\n\\r\\n": "a piece of the proxy probe's HTTP request",
    "Proxy-Authentification: Unkown": "the proxy tab's fixed authentication label, one wording in every language",
    "Proxy-Authentification: NTLM": "the proxy tab's fixed authentication label",
    "Proxy-Authentification: Digest": "the proxy tab's fixed authentication label",
    "Proxy-Authentification: Basic": "the proxy tab's fixed authentication label",
    "Neuere Rezeptur verfügbar!": "the salt product's fixed note, the same in every language",
    "Information": "the Balling information form's fixed caption",
    "für natürliche Salzmischung": "the NaCl-free salt label's fixed line, the same in every language",
    "Korrektur ": "the fixed caption of the information form's correction page",
    "Ca": "a chemical symbol", "Alk": "the short name of alkalinity in every language", "Mg": "a chemical symbol",
    ": +1,0°kh Alk -> ": "the fixed piece of the recipe's balance hint",
    "fl oz/gal": "a unit",
    "Fauna Marin": "a laboratory's name", "reef zlements": "a laboratory's name",
    "DejaVu Sans": "a font family, no text",
    "LMB: Zoom , RMB:Scroll": "the charts' fixed hint",
    "<span style=\\\"color:#808080\\\">%1</span>": "the markup around a note, no text",
    "Error encountered during POST: ": "the sync service's fixed error texts",
    "Error processing Nimbo registration": "the sync service's fixed registration error, one wording in every language",
    "[problem with username]!": "the sync service's fixed registration error",
    "[incorrectpassword]!": "the sync service's fixed registration error",
    "Orlo Calculator Windows (V": "the version text sent to the sync service, no text for the user",
    " OK": "the network check's fixed result word", " NOT OK": "the network check's fixed result word",
    " :OK": "the network check's fixed result word", " :NOT OK": "the network check's fixed result word",
    "Nimbo (OrloCalculator-Cloud)": "the registration window's fixed title, the service's name",
    "Nimbo": "the service's name, the caption of the log-out question",
    "No Connection to Nimbo": "the sync service's fixed error texts",
    "Incorrect TankIndex": "the sync service's fixed error texts",
    "Download TankData (%1)": "the tank merge's fixed progress text",
}

LOG_LINE = re.compile(r"\b(qWarning|qDebug|qInfo|qCritical|qFatal|MeasureTickCount|fprintf|fputs|StageLog|"
                      r"TNameTable|TNameRef|THandlerSequence|static_assert)\b")
SHOWN_BY = re.compile(r"\b(setText|setTitle|setWindowTitle|setCaption|SetCaptionOf|setPlaceholderText|setToolTip|"
                      r"SetHint|MessageDlg|ShowMessage|Notify|ShowInfo|addItem|addItems|setItemText|setTabText|"
                      r"setItemCaption|setNameFilter|TLinkLabel|QLabel|QPushButton|QCheckBox|QRadioButton)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
WORD = re.compile(r"[A-Za-z][a-z]+|[A-Z]{2,}")
# Two words with a blank between them.
PHRASE = re.compile(r"[A-Za-z]{2,}[,;:!?')]*\s+[('\"]*[A-Za-z]{2,}")
# A plain word; a name with capitals inside ("LTapwaterCa", "CompendiumUrl%1") names a control.
PLAIN_WORD = re.compile(r"^\s*[A-Z]?[a-z]+\s*$")
# Style sheets (properties, selectors of Qt's classes).
CSS = re.compile(r"[{}]|^\s*[a-z-]+\s*:\s*[^;]+;|\b(px|rgba?|solid|bold)\b|\bQ[A-Z][A-Za-z]+\b|:disabled")
# Date and time patterns of the program's and of Qt's writers.
DATE_PATTERN = re.compile(r'^[dMmyhHnsz._:/ \\"-]+$')
# Units in brackets and their fixed pieces, the same in every language.
UNITS = re.compile(r"^[\s\[\]]*(l|L|gal|mm|inch|psu|g/cm³|ms/cm|mS/cm|Mb|oz|fl oz|ml|mg/l|dKH|ppm|°C|°F)?[\s\[\]]*$")
# Addresses: web addresses, mail addresses, host names.
ADDRESS = re.compile(r"://|@|^[\w.-]+\.(invalid|org|com|de|net)$")


def statement_at(code, pos):
    """The text of the line that holds pos, joined with the lines of its unfinished statement."""
    start = code.rfind("\n", 0, pos) + 1
    while start > 0:
        before = code[:start - 1].rstrip()
        if not before or before[-1] in ";{}":
            break
        start = code.rfind("\n", 0, start - 1) + 1
    end = code.find(";", pos)
    return code[start:end if end >= 0 else len(code)]


def shown_directly(statement, literal_pos_in_statement):
    """True when the literal stands inside the parentheses of a call that shows a text."""
    for m in SHOWN_BY.finditer(statement):
        depth, i = 0, m.end() - 1
        while i < len(statement):
            if statement[i] == "(":
                depth += 1
            elif statement[i] == ")":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        if m.end() <= literal_pos_in_statement < i:
            return True
    return False


def findings(path, text):
    code, _bare = split_code(text)
    out = []
    for m in LITERAL.finditer(code):
        s = m.group(1)
        if s in FIXED or not WORD.search(s) or CSS.search(s) or DATE_PATTERN.match(s) or UNITS.match(s) or ADDRESS.search(s):
            continue
        # A literal inside an #include or a preprocessor line is no text.
        line_start = code.rfind("\n", 0, m.start()) + 1
        if code[line_start:m.start()].lstrip().startswith("#"):
            continue
        statement = statement_at(code, m.start())
        if LOG_LINE.search(statement):
            continue
        offset = m.start() - (code.rfind("\n", 0, m.start()) + 1)
        where = statement.find(code[m.start() - offset:m.end()])
        phrase = PHRASE.search(s) is not None
        if phrase or (PLAIN_WORD.match(s) and shown_directly(statement, max(where, 0) + offset)):
            line = text.count("\n", 0, m.start()) + 1
            out.append(f'{path}:{line}: "{s}" is shown to the user but is not a row of the text table')
    return out


def check(root):
    return check_files(root, source_files(root, FOLDERS, SUFFIXES), findings)


def self_test():
    bad = {
        "a notice": 'if (notices) *notices << QStringLiteral("The calendar file cannot be read");',
        "a reason": 'r.Fail(path, QStringLiteral("does not exist"));',
        "a caption": 'label->setText(QStringLiteral("Min"));',
        "a caption over lines": 'label->setText(\n    QStringLiteral("Choose another salt"));',
        "a message": 'MessageDlg(QStringLiteral("Nothing was moved."), mtWarning, mbOK);',
        "a constant": 'const QString kNote = QStringLiteral("The password is kept for this session only");',
    }
    good = {
        "a log line": 'qWarning("the file %s cannot be read", name);',
        "a timing": 'S.MeasureTickCount(QStringLiteral("ChangeTanks - Started"));',
        "a style": 'w->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #1c4e80;"));',
        "a style over lines": 'w->setStyleSheet(QStringLiteral("QPushButton { color: %1; }"\n    " border: 1px solid;"));',
        "a date pattern": 'f->setText(FormatShownDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), t));',
        "an object name": 'auto* l = named(new QLabel(page), "LTapwaterCa");',
        "a name table": 'const TNameTable kNames(TNameKind::Control, "the tank sheet", {"LSWLiter"});',
        "a handler list": 'const THandlerSequence kAfter("the unit settings", {"UpdateUnits", "FourZoneModell"});',
        "a comment": '// The folder cannot be created here.',
        "an include": '#include "core/ui/Dialogs.h"',
        "a fixed wording": 'ShowMessage(QStringLiteral("Error importing this line") + line);',
        "a unit": 'label->setText(FormatRealFixed(v, 1) + QStringLiteral(" L"));',
        "a unit in brackets": 'label->setText(QStringLiteral("[g/cm³]"));',
        "a control's name": 'SetCaptionOf(root, QStringLiteral("LTapwaterInfo"), text);',
        "a selector": 'g->setStyleSheet(QStringLiteral("QGroupBox QLabel, QGroupBox QPushButton,"));',
        "an address": 'e.ContactMailAddress = QStringLiteral("support@orlo-calculator.invalid");',
        "a header name": 'req.setRawHeader("User-Agent", agent);',
        "a file name pattern": 'const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));',
        "a property": 'control->setProperty("Hint", hint);',
        "a table row": 'label->setText(UiText(1775));',
    }
    in_function = lambda sample: "void f() {\n" + sample + "\n}\n"  # noqa: E731
    failures = sample_failures(findings, bad, good, in_function, in_function)
    got = findings("sample.cpp", "a;\nb;\nMessageDlg(\n  QStringLiteral(\"Nothing was moved.\"), mtWarning);\n")
    if not got or not got[0].startswith("sample.cpp:4:"):
        failures.append(f"wrong line: {got}")
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "storage").mkdir()
        (root / "i18n").mkdir()
        (root / "storage" / "File.cpp").write_text('*error = QStringLiteral("The file cannot be read.");\n')
        (root / "i18n" / "Language.cpp").write_text('return QStringLiteral("Change to English");\n')
        got = check(root)
        if [g.split(":")[0] for g in got] != ["storage/File.cpp"]:
            failures.append(f"folders searched wrongly: {got}")
    return failures


if __name__ == "__main__":
    sys.exit(run_checker(sys.argv[1:], __doc__, check, self_test, "every text for the user comes from the text table"))
