#!/usr/bin/env python3
"""Fails on every conversion of a real that goes through the C locale in the program's sources.

Qt sets the C locale from LANG, so strtod, atof, std::stod, std::to_string, the scanf family and
printf's real conversions (%f, %e, %g, %a with any flags, width, precision or length) read and
write "1,5" under most of our users' locales. Reals go through std::from_chars/std::to_chars or
core/Numbers.h. The functions of the first group are forbidden outright, integers included; the
printf family only with a real conversion in its arguments. Comments do not count, and neither do
names inside string literals.

Usage: number_conversions.py <source root>    checks the program's folders and scripts/*.cpp
       number_conversions.py --self-test      checks the checker on samples of its own
"""
import pathlib
import re
import sys
import tempfile

FOLDERS = ["core", "i18n", "tables", "storage", "salt", "dosing", "journal", "online", "app"]
SUFFIXES = {".cpp", ".h", ".hpp", ".cc"}

FORBIDDEN = re.compile(
    r"\b(?:std::)?(strto(?:d|f|ld)|atof|sto(?:d|f|ld)|to_w?string|v?[sf]?w?scanf(?:_s)?)\s*\(")
PRINTF = re.compile(r"\b(?:std::)?(?:QString::)?(v?(?:s|sn|f|as|d)?w?printf(?:_s)?|qsnprintf|qvsnprintf)\s*\(")
REAL_CONVERSION = re.compile(r"%[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*)?)?(?:hh|h|ll|l|L|q|j|z|t)?[fFeEgGaA]")


def split_code(text):
    """The text with comments blanked (code) and with comments and literals blanked (bare)."""
    code, bare = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank = " " * (j - i)
            code.append(blank); bare.append(blank)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank = re.sub(r"[^\n]", " ", text[i:j])
            code.append(blank); bare.append(blank)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            j = text.find(")" + delim + '"', open_paren)
            j = n if j < 0 else j + len(delim) + 2
            code.append(text[i:j]); bare.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            code.append(text[i:j]); bare.append(c + " " * (j - i - 2) + c if j - i >= 2 else " " * (j - i))
            i = j
        else:
            code.append(c); bare.append(c)
            i += 1
    return "".join(code), "".join(bare)


def call_text(code, start):
    """The text of a call from its name to the matching closing parenthesis."""
    depth, i = 0, code.index("(", start)
    while i < len(code):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return code[start:i + 1]
        i += 1
    return code[start:]


def findings(path, text):
    code, bare = split_code(text)
    line_of = lambda pos: text.count("\n", 0, pos) + 1
    out = []
    for m in FORBIDDEN.finditer(bare):
        out.append(f"{path}:{line_of(m.start())}: {m.group(1)} converts through the C locale; "
                   "use std::from_chars/std::to_chars or core/Numbers.h")
    for m in PRINTF.finditer(bare):
        call = call_text(code, m.start())
        literals = "".join(re.findall(r'"(?:[^"\\\n]|\\.)*"', call))
        conv = REAL_CONVERSION.search(literals)
        if conv:
            out.append(f"{path}:{line_of(m.start())}: {m.group(1)} writes a real with {conv.group(0)} "
                       "through the C locale; use std::to_chars or core/Numbers.h")
    return out


def source_files(root, folders, suffixes=SUFFIXES):
    """The source files below the folders of root that exist, in a fixed order."""
    for folder in folders:
        base = root / folder
        if base.is_dir():
            yield from sorted(p for p in base.rglob("*") if p.suffix in suffixes and p.is_file())


def check_files(root, files, findings_of):
    """The findings of every file, named relative to root."""
    problems = []
    for p in files:
        problems += findings_of(p.relative_to(root), p.read_text(encoding="utf-8", errors="replace"))
    return problems


def sample_failures(findings_of, bad, good, wrap_bad, wrap_good):
    """What a checker gets wrong on samples: each bad one must give one finding, a good one none."""
    failures = []
    for what, sample in bad.items():
        if len(findings_of("sample.cpp", wrap_bad(sample))) != 1:
            failures.append(f"not reported: {what}: {sample}")
    for what, sample in good.items():
        got = findings_of("sample.cpp", wrap_good(sample))
        if got:
            failures.append(f"reported wrongly: {what}: {got}")
    return failures


def check(root):
    scripts = sorted((root / "scripts").glob("*.cpp"))
    return check_files(root, [*source_files(root, FOLDERS), *scripts], findings)


def self_test():
    bad = {
        "strtod": "double v = std::strtod(s, &end);",
        "atof": "double v = atof(s);",
        "stod": "double v = std::stod(text);",
        "to_string": "auto t = std::to_string(k);",
        "sscanf": 'sscanf(s, "%d", &n);',
        "snprintf over lines": 'std::snprintf(buf, sizeof buf,\n                "%.17g", v);',
        "printf with flags": 'printf("%-8.3lf", v);',
        "fprintf %e": 'std::fprintf(stderr, "x=%e\\n", x);',
        "asprintf %g": 'QString::asprintf("%g", x);',
    }
    good = {
        "comment": "// strtod and printf(\"%f\") are not used here\n/* atof(s) */",
        "literal": 'const char* name = "std::to_string";',
        "integer printf": 'std::snprintf(buf, sizeof buf, "\\\\x%02X", c);',
        "string printf": 'std::fprintf(stderr, "no window named %s\\n", argv[1]);',
        "percent sign": 'std::printf("100%% done\\n");',
        "raw string": 'QRegularExpression re(R"(strtod\\((\\d+)\\))");',
        "other names": "double v = my_strtodouble(s); int n = storage(x);",
    }
    failures = sample_failures(findings, bad, good, lambda sample: "int f() {\n" + sample + "\n}\n",
                               lambda sample: sample + "\n")
    # The line named is the line of the call.
    got = findings("sample.cpp", "a\nb\nstd::snprintf(buf, 8,\n  \"%f\", v);\n")
    if not got or not got[0].startswith("sample.cpp:3:"):
        failures.append(f"wrong line: {got}")
    # The folders are searched: a file planted below one of them is found.
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "storage" / "ui").mkdir(parents=True)
        (root / "scripts").mkdir()
        (root / "storage" / "ui" / "Page.cpp").write_text("double v = atof(s);\n")
        (root / "scripts" / "gen.cpp").write_text('printf("%.2f", v);\n')
        got = check(root)
        if sorted(g.split(":")[0] for g in got) != ["scripts/gen.cpp", "storage/ui/Page.cpp"]:
            failures.append(f"planted files not found: {got}")
    return failures


def run_checker(argv, usage, check, self_test, all_clear):
    """The command line of a source checker: --self-test, or the source root to check."""
    if argv == ["--self-test"]:
        failures = self_test()
        for f in failures:
            print("self-test:", f)
        return 1 if failures else 0
    if len(argv) != 1:
        print(usage)
        return 2
    problems = check(pathlib.Path(argv[0]))
    for p in problems:
        print(p)
    if not problems:
        print(all_clear)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(run_checker(sys.argv[1:], __doc__, check, self_test, "no conversion of a real through the C locale"))
