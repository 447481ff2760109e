#!/usr/bin/env bash
# A malformed data file stops the build with an error that names the file and the line.
set -u
gen="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fails=0
check() { # <what> <file content> <expected message part>
  printf '%b' "$2" > "$dir/t.tsv"
  out="$("$gen" "$dir/t.tsv" data/t.tsv kTsv_t "$dir/t.cpp" 2>&1)"
  rc=$?
  if [ $rc -eq 0 ] || [[ "$out" != *"$3"* ]]; then
    echo "FAIL $1: rc=$rc, message: $out (expected: $3)"; fails=$((fails+1))
  else
    echo "ok   $1: $out"
  fi
}
check "too few cells"      'row:int\ttext\n1\ta\n2\n'           'data/t.tsv:3: 1 cells, the header names 2'
check "too many cells"     'row:int\ttext\n1\ta\tb\n'           'data/t.tsv:2: 3 cells'
check "not an integer"     'row:int\ttext\n1\ta\n2x\tb\n'       'data/t.tsv:3: field "row": "2x" is not an integer'
check "not a number"       'v:real\n1.5\n1,5\n'                 'data/t.tsv:3: field "v": "1,5" is not a number'
check "unknown escape"     'text\nab\\q\n'                      'data/t.tsv:2: field "text": unknown escape \q'
check "unknown type"       'v:float\n1\n'                       'data/t.tsv:1: field "v:float": unknown type'
check "field named twice"  'a\ta\n1\t2\n'                       'data/t.tsv:1: field "a" named twice'
check "broken UTF-8"       'text\n\xc3\x28\n'                   'data/t.tsv:2: not valid UTF-8'
printf 'row:int\ttext\n1\tline\\r\\nnext\\ttab \\\\ "q" \xc3\xa4\n' > "$dir/ok.tsv"
if ! "$gen" "$dir/ok.tsv" data/ok.tsv kTsv_ok "$dir/ok.cpp"; then echo "FAIL a good file was refused"; fails=$((fails+1)); fi
echo "$fails failed"
[ $fails -eq 0 ]
