#!/usr/bin/env python3
"""How the pages of a source tree meet: figures counted from the sources, run by hand.

    scripts/measure-pages.py [SOURCE_FOLDER] [-v]

SOURCE_FOLDER is a checkout of the repository (default: the repository this script is in); -v
lists what each figure counted. Only the program's sources count: the .h and .cpp files outside
build*/, tests/, bench/ and scripts/ (the last figure reads tests/ as well). Comments and string
literals are blanked before anything is matched.

What is what:
- The pages are the classes of the page list, the X(...) lines of app/PageSet.h.
- A page's files: the header that defines its class and the .cpp of the same name, any other
  file that defines its members (`Page::member(`), and the files of its parts: a class that is
  made (`new C`, `make_unique<C>`) only in files of one page is that page's part, and its
  header and .cpp are that page's files as well. Files in app/ belong to no page.
- Page files are the files of all pages; every other file counted is "elsewhere".
- A model is a class of the tree derived from QObject and from no widget class (none of its
  bases is a Qt class other than QObject), which declares signals or inherits them, is not on
  the page list, is no page's part, and is not TPageEvents.

The figures:
1. Ways a page learns of a change, each counted in page files and elsewhere:
   - page contract: overrides of TPage's virtual functions (core/ui/Page.h), in files with a
     class derived from TPage;
   - TPageEvents connects: `&TPageEvents::signal` outside an emit;
   - TPageEvents emits: `Q_EMIT` / `emit` of `...Events.signal(`;
   - model signal connects: connect(...) calls naming `&TModel::signal` of a model;
   - ordered steps: `.add(` on a TStepList member (the members declared as TStepList<...>);
   - typed reruns set by others: an assignment `.member =` (or `.member[i] =`) of a member of
     the rerun headers (core/ui/PageReruns.h, storage/SettingsHooks.h), in a file that names
     Reruns or Hooks, outside those headers;
   - binding names: the handler names that i18n/texts/language_bindings.tsv runs (targets run,
     run-after-start, guard), distinct.
   "Ways in use" counts the ways with a count above 0, in page files and in all files.
2. Members of rerun headers: the std::function members (one per name, an array of them one)
   that core/ui/PageReruns.h and storage/SettingsHooks.h declare, X-macro lists expanded into
   members included; 0 for a header that does not exist.
3. Page files naming another page's class: in each page's files, the names of the other pages'
   classes: files, pairs (page, other page) and occurrences.
4. Includes of another page's header by page and model files: `#include` of a page's header by
   a file (outside app/) that is not one of that page's files.
5. Files a new page touches: beyond its own files, its line in the list (app/PageSet.h) and each
   test that includes the header of every page of the list (it does not compile without the new
   one); program files that include every page's header are shown beside, not counted (the
   list's expansion needs only the entries' declarations). And whether a page left out is caught:
   a line without its entry by the linker (the list declares each entry), an entry without its
   line by tests/core/ui/PageListTest.cpp (it expands the list and reads the entries).
"""
import os
import pathlib
import re
import sys
from collections import defaultdict

# The C++ reading of the source checks: comments and literals blanked, a call's text.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "core"))
from number_conversions import call_text, split_code  # noqa: E402

SKIP_DIRS = {"tests", "bench", "scripts", ".git", "third_party"}


def blank(text):
    """Comments and string/char literals replaced by spaces (line breaks kept)."""
    return split_code(text)[1]


class Tree:
    def __init__(self, root):
        self.root = root
        self.raw = {}
        self.code = {}
        for d, dirs, files in os.walk(root):
            rel = os.path.relpath(d, root)
            top = rel.split(os.sep)[0]
            if top in SKIP_DIRS or top.startswith("build") or top.startswith("."):
                if rel != ".":
                    dirs[:] = []
                    continue
            dirs[:] = [x for x in dirs if not (rel == "." and (x in SKIP_DIRS or x.startswith("build") or x.startswith(".")))]
            for f in files:
                if f.endswith((".h", ".cpp")):
                    p = os.path.normpath(os.path.join(rel, f))
                    with open(os.path.join(d, f), encoding="utf-8", errors="replace") as fh:
                        self.raw[p] = fh.read()
                    self.code[p] = blank(self.raw[p])

    def read(self, rel):
        p = os.path.join(self.root, rel)
        if not os.path.exists(p):
            return None
        with open(p, encoding="utf-8", errors="replace") as fh:
            return fh.read()


def class_decls(tree):
    """class name -> (header, [bases]) for the classes the headers define, and their signals."""
    classes, signals = {}, defaultdict(set)
    head = re.compile(r"^(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?(?::([^{;]*))?\{", re.M)
    for p, code in tree.code.items():
        if not p.endswith(".h"):
            continue
        for m in head.finditer(code):
            name = m.group(1)
            bases = [b.split()[-1].split("<")[0] for b in (m.group(2) or "").split(",") if b.strip()]
            classes.setdefault(name, (p, bases))
            # The class body: up to the closing brace of its own level.
            depth, j = 0, m.end() - 1
            while j < len(code):
                if code[j] == "{":
                    depth += 1
                elif code[j] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            body = code[m.end():j]
            for sec in re.finditer(r"\b(?:Q_SIGNALS|signals)\s*:(.*?)(?=\b(?:public|private|protected)\b[^:]*:|\Z)", body, re.S):
                for s in re.finditer(r"\b(\w+)\s*\([^;]*\)\s*;", sec.group(1)):
                    signals[name].add(s.group(1))
    return classes, signals


def is_widget(name, classes, seen=None):
    seen = seen or set()
    if name in seen:
        return False
    seen.add(name)
    if name not in classes:
        return name.startswith("Q") and name != "QObject"
    return any(is_widget(b, classes, seen) for b in classes[name][1])


def derives_from(name, base, classes, seen=None):
    seen = seen or set()
    if name in seen or name not in classes:
        return False
    seen.add(name)
    return any(b == base or derives_from(b, base, classes, seen) for b in classes[name][1])


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv[1:]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    tree = Tree(root)
    pageset = tree.read("app/PageSet.h") or ""
    pages = re.findall(r"^\s*X\((\w+)\)", pageset, re.M)
    classes, signals = class_decls(tree)
    stem = lambda p: os.path.splitext(p)[0]
    files_of_stem = defaultdict(list)
    for p in tree.code:
        files_of_stem[stem(p)].append(p)

    # A page's files: its class's header and .cpp, the files defining its members, its parts.
    owner = {}
    header_of = {}
    for page in pages:
        if page in classes:
            header_of[page] = classes[page][0]
            for p in files_of_stem[stem(classes[page][0])]:
                owner[p] = page
    for p, code in tree.code.items():
        if p.startswith("app" + os.sep) or p in owner:
            continue
        defined = {m.group(1) for m in re.finditer(r"^[\w:<>*&\s]*?\b(\w+)::~?\w+\s*\([^;]*\)[^;]*\{", code, re.M)}
        mine = [pg for pg in pages if pg in defined]
        if len(mine) == 1:
            owner[p] = mine[0]
    made_in = defaultdict(set)
    for p, code in tree.code.items():
        for name in re.findall(r"(?:\bnew\s+(?:\w+::)*|make_unique\s*<\s*)(\w+)", code):
            made_in[name].add(p)
    for _ in range(4):
        changed = False
        for name, (header, _) in classes.items():
            if name in pages or header in owner or header.startswith("app" + os.sep):
                continue
            makers = {p for p in made_in[name] if stem(p) != stem(header)}
            owners = {owner.get(p) for p in makers}
            if makers and len(owners) == 1 and None not in owners:
                made_by = owners.pop()
                for p in files_of_stem[stem(header)]:
                    owner[p] = made_by
                changed = True
        if not changed:
            break
    is_page_file = lambda p: p in owner
    part_classes = {name for name, (h, _) in classes.items() if h in owner and name not in pages}
    def signals_of(c, seen=()):
        if c in seen or c not in classes:
            return set()
        return signals[c].union(*[signals_of(b, seen + (c,)) for b in classes[c][1]])

    models = {c for c in classes if signals_of(c) if c not in pages and c not in part_classes and c != "TPageEvents"
              and derives_from(c, "QObject", classes) and not is_widget(c, classes)}

    where = lambda p: "pages" if is_page_file(p) else "elsewhere"
    ways = defaultdict(lambda: {"pages": 0, "elsewhere": 0})
    listed = defaultdict(list)

    def count(way, p, what, n=1):
        ways[way][where(p)] += n
        listed[way].append("%s: %s" % (p, what))

    # The page contract.
    page_h = tree.read("core/ui/Page.h") or ""
    contract = re.findall(r"virtual\s+[\w:<>&*\s]+?\b(\w+)\s*\(", blank(page_h))
    contract = [c for c in contract if not c.startswith("~")]
    override = re.compile(r"\b(%s)\s*\([^;{)]*\)\s*(?:const\s*)?override\b" % "|".join(contract)) if contract else None
    tpage_files = {p for p in tree.code if re.search(r"public\s+TPage\b", tree.code[p])}
    tpage_files |= {q for p in tpage_files for q in files_of_stem[stem(p)]}
    for p in sorted(tree.code):
        code = tree.code[p]
        if override and p in tpage_files:
            for m in override.finditer(code):
                count("page contract overrides", p, m.group(1))
        for m in re.finditer(r"(\bQ_EMIT|\bemit)?[^;\n]*?&TPageEvents::(\w+)", code):
            if not m.group(1):
                count("TPageEvents connects", p, m.group(2))
        for m in re.finditer(r"\b(?:Q_EMIT|emit)\s+[\w.>\-()]*Events\s*\.\s*(\w+)\s*\(", code):
            count("TPageEvents emits", p, m.group(1))
        for m in re.finditer(r"\bconnect\s*\(", code):
            call = call_text(code, m.start())
            for c, s in re.findall(r"&\s*(\w+)::(\w+)", call):
                if c in models and s in signals_of(c):
                    count("model signal connects", p, "%s::%s" % (c, s))
                    break

    # Ordered steps.
    steplists = set()
    for code in tree.code.values():
        for m in re.finditer(r"\bTStepList\s*<[^;{]*?>\s+([\w\s,]+);", code):
            steplists |= {n.strip() for n in m.group(1).split(",") if n.strip()}
    if steplists:
        add = re.compile(r"\b(%s)\s*\.\s*add\s*\(" % "|".join(sorted(steplists)))
        for p in sorted(tree.code):
            for m in add.finditer(tree.code[p]):
                count("ordered steps (TStepList adds)", p, m.group(1))

    # The rerun headers and who sets their members.
    rerun_headers = [h for h in (os.path.join("core", "ui", "PageReruns.h"), os.path.join("storage", "SettingsHooks.h")) if h in tree.code]
    members = []
    for h in rerun_headers:
        code = tree.code[h]
        member_macros = re.findall(r"#define\s+(\w+)\s*\(\s*\w+\s*\)\s*std::function", code)
        for mm in member_macros:
            for lst in re.findall(r"\b(\w+)\s*\(\s*%s\s*\)" % mm, code):
                body = re.search(r"#define\s+%s\s*\(\s*X\s*\)((?:.*\\\n)*.*)" % lst, code)
                if body:
                    members += re.findall(r"\bX\s*\(\s*(\w+)\s*\)", body.group(1))
        for m in re.finditer(r"std::(?:array\s*<\s*)?function\s*<", code):
            j, depth = m.end(), 1
            while j < len(code) and depth:
                depth += {"<": 1, ">": -1}.get(code[j], 0)
                j += 1
            if code[m.start():m.end()].startswith("std::array"):
                j = code.index(">", j) + 1
            decl = code[j:code.index(";", j)]
            if "(" in decl or "#define" in code[code.rfind("\n", 0, m.start()):m.start()]:
                continue
            members += [n.strip().split("=")[0].strip() for n in decl.split(",") if n.strip()]
    if members:
        assign = re.compile(r"\.\s*(%s)\s*(?:\[[^\]]*\])?\s*=(?!=)" % "|".join(sorted(set(members))))
        for p in sorted(tree.code):
            if p in rerun_headers or not re.search(r"\b(Reruns|Hooks)\b", tree.code[p]):
                continue
            for m in assign.finditer(tree.code[p]):
                count("typed reruns set by others", p, m.group(1))

    # The binding names.
    bindings = tree.read(os.path.join("i18n", "texts", "language_bindings.tsv")) or ""
    rows = [r.split("\t") for r in bindings.splitlines()[1:] if r.strip()]
    handlers = sorted({r[6] for r in rows if len(r) > 6 and r[4] in ("run", "run-after-start", "guard") and r[6]})
    ways["binding names"]["tables"] = len(handlers)
    listed["binding names"] = handlers

    # Page files naming another page's class.
    naming = []
    for p in sorted(owner):
        code = tree.code[p]
        for other in pages:
            if other == owner[p]:
                continue
            n = len(re.findall(r"\b%s\b" % other, code))
            if n:
                naming.append((p, owner[p], other, n))

    # Includes of another page's header.
    page_headers = {h: pg for pg, h in header_of.items()}
    includes = []
    for p in sorted(tree.code):
        if p.startswith("app" + os.sep):
            continue
        for h in re.findall(r'^\s*#\s*include\s+"([^"]+)"', tree.raw[p], re.M):
            h = os.path.normpath(h)
            if h in page_headers and owner.get(p) != page_headers[h]:
                includes.append((p, h))

    # What a new page touches: its line in the list, and each test that includes every page's
    # header (it does not compile without the new one); program files that include every header
    # as well are shown beside, since the list's expansion there needs only the declarations.
    touched = ["app/PageSet.h"] if pages else []
    alongside = []
    sources = {p: tree.raw[p] for p in tree.raw}
    for dd, _, files in os.walk(os.path.join(root, "tests")):
        for f in files:
            if f.endswith((".h", ".cpp")):
                rel = os.path.relpath(os.path.join(dd, f), root)
                sources[rel] = tree.read(rel)
    for p, raw in sorted(sources.items()):
        inc = set(os.path.normpath(h) for h in re.findall(r'^\s*#\s*include\s+"([^"]+)"', raw, re.M))
        if pages and p not in owner and all(header_of.get(pg) in inc for pg in pages):
            (touched if p.startswith("tests" + os.sep) else alongside).append(p)
    entry_declared = bool(re.search(r"void\s+PageEntry\s*<\s*T\s*>", pageset))
    list_test = tree.read(os.path.join("tests", "core", "ui", "PageListTest.cpp")) or ""
    list_tested = "ORLO_PAGES" in list_test and "PageEntry" in list_test

    # The report.
    order = ["page contract overrides", "TPageEvents connects", "TPageEvents emits", "model signal connects",
             "ordered steps (TStepList adds)", "typed reruns set by others", "binding names"]
    print("Source folder: %s (%d pages on the list, %d page files, %d models)" % (root, len(pages), len(owner), len(models)))
    print("1. Ways a page learns of a change (in page files / elsewhere):")
    for w in order:
        c = ways[w]
        if w == "binding names":
            print("   %-32s %4d handler names in the bindings table" % (w, c["tables"]))
        else:
            print("   %-32s %4d / %d" % (w, c["pages"], c["elsewhere"]))
        if verbose:
            for line in listed[w]:
                print("       " + line)
    in_pages = sum(1 for w in order if ways[w]["pages"])
    in_all = sum(1 for w in order if ways[w]["pages"] or ways[w]["elsewhere"] or ways[w].get("tables"))
    print("   ways in use: %d in page files, %d in all files" % (in_pages, in_all))
    print("2. Members of rerun headers: %d (%s)" % (len(members), ", ".join(rerun_headers) or "none"))
    if verbose:
        print("       " + ", ".join(members))
    print("3. Page files naming another page's class: %d files, %d pairs, %d occurrences"
          % (len({n[0] for n in naming}), len({(n[1], n[2]) for n in naming}), sum(n[3] for n in naming)))
    if verbose:
        for p, pg, other, n in naming:
            print("       %s (%s) names %s %d times" % (p, pg, other, n))
    print("4. Includes of another page's header by page and model files: %d" % len(includes))
    if verbose:
        for p, h in includes:
            print("       %s (%s) includes %s" % (p, owner.get(p, "no page"), h))
    print("5. Files a new page touches beyond its own: %d (%s)" % (len(touched), ", ".join(touched) or "none"))
    if alongside:
        print("   including every page's header without needing it: %s" % ", ".join(alongside))
    print("   a line without its entry: %s; an entry without its line: %s"
          % ("does not link (declared by the list)" if entry_declared else "not caught",
             "fails tests/core/ui/PageListTest.cpp" if list_tested else "not caught"))


if __name__ == "__main__":
    main()
