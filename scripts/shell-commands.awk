# Prints the commands a bash script runs: every plain word in command position, also inside
# $( ), <( ), ( ) and backticks, as "<command>\t<file>:<line>". Skips quoted text, comments,
# here-documents, assignments, redirection targets, case patterns and the script's own functions.
# Words built from expansions ("$tool" args) are not known before run time and are left out.
#   awk -f shell-commands.awk script.sh...
function push(t) { st[++sp] = t }
function newlevel() { cl++; w[cl] = ""; wl[cl] = 1; cp[cl] = 1; nx[cl] = ""; cs[cl] = "" }
function endword(   word, lit) {
  if (w[cl] == "") return
  word = w[cl]; lit = wl[cl]; w[cl] = ""; wl[cl] = 1
  if (nx[cl] == "redir") { nx[cl] = ""; return }
  if (nx[cl] == "test") { if (word == "]]") nx[cl] = ""; return }
  if (nx[cl] == "funcname") { nx[cl] = ""; funcs[FILENAME, word] = 1; return }
  if (cs[cl] == "head") { if (word == "in") cs[cl] = "pat"; return }
  if (cs[cl] == "pat") { if (word == "esac") { cs[cl] = ""; cp[cl] = 0 }; return }
  if (!cp[cl]) return
  if (word ~ /^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=/) return
  if (lit && word in keep) return
  if (lit && word == "case") { cs[cl] = "head"; cp[cl] = 0; return }
  if (lit && word == "function") { nx[cl] = "funcname"; cp[cl] = 0; return }
  if (lit && word == "[[") { nx[cl] = "test"; cp[cl] = 0; return }
  if (lit && word ~ /^(for|select|fi|done|esac)$/) { cp[cl] = 0; return }
  if (lit && word ~ /^([A-Za-z_.][A-Za-z0-9_.+-]*|\/[A-Za-z0-9_.\/+-]+)$/) {
    found[++nfound] = word; file[nfound] = FILENAME; where[nfound] = FILENAME ":" FNR
  }
  cp[cl] = 0
}
BEGIN {
  # Words after which the next word is again in command position.
  split("if then else elif while until do ! { } time exec command nohup", k, " ")
  for (i in k) keep[k[i]] = 1
}
FNR == 1 { sp = 0; st[0] = "N"; cl = 0; w[0] = ""; wl[0] = 1; cp[0] = 1; nx[0] = ""; cs[0] = ""; heredoc = ""; pending = "" }
{
  if (heredoc != "") {
    t = $0; if (hstrip) sub(/^\t+/, "", t)
    if (t == heredoc) heredoc = ""
    next
  }
  line = $0; n = length(line); i = 1; cont = 0
  while (i <= n) {
    c = substr(line, i, 1); c2 = substr(line, i + 1, 1); top = st[sp]
    if (top == "S") { if (c == "'") sp--; i++; continue }
    if (top == "A") { if (c == ")" && c2 == ")") { sp--; i += 2 } else i++; continue }
    if (top == "V") { if (c == "}") sp--; i++; continue }
    if (top == "D") {
      if (c == "\\") { i += 2; continue }
      if (c == "\"") { sp--; i++; continue }
      if (c == "$" && c2 == "(" && substr(line, i + 2, 1) == "(") { push("A"); i += 3; continue }
      if (c == "$" && c2 == "(") { push("P"); newlevel(); i += 2; continue }
      if (c == "$" && c2 == "{") { push("V"); i += 2; continue }
      if (c == "`") { push("B"); newlevel(); i++; continue }
      i++; continue
    }
    # A command context: N (the script), P (inside parentheses), B (inside backticks), R (an array).
    if (c == " " || c == "\t") { endword(); i++; continue }
    if (c == "#" && w[cl] == "") break
    if (c == "'") { push("S"); w[cl] = w[cl] c; wl[cl] = 0; i++; continue }
    if (c == "\"") { push("D"); w[cl] = w[cl] c; wl[cl] = 0; i++; continue }
    if (c == "\\") { if (i == n) { cont = 1; i++; continue } w[cl] = w[cl] c2; wl[cl] = 0; i += 2; continue }
    if (c == "`") {
      if (top == "B") { endword(); sp--; cl--; i++; continue }
      w[cl] = w[cl] c; wl[cl] = 0; push("B"); newlevel(); i++; continue
    }
    if (c == "$") {
      w[cl] = w[cl] c; wl[cl] = 0
      if (c2 == "(" && substr(line, i + 2, 1) == "(") { push("A"); i += 3; continue }
      if (c2 == "(") { push("P"); newlevel(); i += 2; continue }
      if (c2 == "{") { push("V"); i += 2; continue }
      i++; continue
    }
    if ((c == "<" || c == ">") && c2 == "(") { endword(); if (nx[cl] == "redir") nx[cl] = ""; push("P"); newlevel(); i += 2; continue }
    if (c == "(") {
      if (w[cl] ~ /=$/) { w[cl] = w[cl] c; push("R"); newlevel(); cp[cl] = 0; i++; continue }
      rest = substr(line, i + 1)
      if (cp[cl] && wl[cl] && w[cl] != "" && rest ~ /^[ \t]*\)/) {
        funcs[FILENAME, w[cl]] = 1; w[cl] = ""; sub(/^[ \t]*\)/, "", rest); i = n - length(rest) + 1; continue
      }
      endword()
      if (c2 == "(") { push("A"); i += 2; continue }
      push("P"); newlevel(); i++; continue
    }
    if (c == ")") {
      if (cs[cl] == "pat") { w[cl] = ""; cs[cl] = "body"; cp[cl] = 1; i++; continue }
      endword()
      if (top == "P" || top == "R") { sp--; cl--; i++; continue }
      i++; continue
    }
    if (c == ";") {
      endword()
      if (c2 == ";" || c2 == "&") { if (cs[cl] == "body") { cs[cl] = "pat"; cp[cl] = 0 } i += 2; continue }
      cp[cl] = 1; i++; continue
    }
    if (c == "&") {
      if (substr(line, i - 1, 1) == ">" || c2 == ">") { w[cl] = w[cl] c; wl[cl] = 0; i++; continue }
      endword(); cp[cl] = (cs[cl] != "pat"); i += (c2 == "&") ? 2 : 1; continue
    }
    if (c == "|") { endword(); if (cs[cl] != "pat") cp[cl] = 1; i += (c2 == "|" || c2 == "&") ? 2 : 1; continue }
    if (c == "<" && c2 == "<" && substr(line, i + 2, 1) != "<") {
      endword()
      rest = substr(line, i + 2); hstrip = (rest ~ /^-/); sub(/^-/, "", rest); sub(/^[ \t]*/, "", rest)
      match(rest, /^["']?[A-Za-z0-9_]+["']?/)
      pending = substr(rest, 1, RLENGTH); gsub(/["']/, "", pending)
      i = n - length(rest) + RLENGTH + 1; continue
    }
    if (c == "<" || c == ">") {
      endword(); nx[cl] = "redir"
      while (substr(line, i, 1) ~ /[<>&|]/) i++
      continue
    }
    w[cl] = w[cl] c; i++
  }
  if (st[sp] != "S" && st[sp] != "D" && !cont) { endword(); if (nx[cl] == "redir") nx[cl] = ""; if (cs[cl] != "pat" && cs[cl] != "head") cp[cl] = 1 }
  if (pending != "") { heredoc = pending; pending = "" }
}
END {
  for (j = 1; j <= nfound; j++) if (!((file[j], found[j]) in funcs)) print found[j] "\t" where[j]
}
