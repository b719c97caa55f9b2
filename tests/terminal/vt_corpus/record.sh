#!/usr/bin/env bash
# Records what real full-screen programs send to a VT102 of 80 x 24, for the
# extended emulation's comparison with libvterm (vt_corpus_test). Each
# program runs under `script` with TERM=vt102 while keys are typed to it
# with pauses; NAME.bin is what it wrote and NAME.snap the offsets where it
# paused (a screen the user saw), one a line. Run it from anywhere, then
# look at the changes before committing them:
#     tests/terminal/vt_corpus/record.sh [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seq 1 300 | sed 's/^/line number /' > "$work/numbers.txt"
printf 'alpha\nbeta\ngamma\n' > "$work/short.txt"

# record NAME "COMMAND" KEYS...: each KEYS argument is typed after a pause
# of 0.6 s; the bytes keep the program's pace.
record() {
  local name=$1 command=$2
  shift 2
  (
    sleep 1
    for keys in "$@"; do
      printf '%b' "$keys"
      sleep 0.6
    done
    sleep 1
  ) | (cd "$work" && timeout 30 script -q -T "$name.timing" \
         -c "stty rows 24 cols 80; export TERM=vt102 LANG=C.UTF-8 LC_ALL=C.UTF-8 MANPAGER=less PAGER=less; $command" \
         "$name.ts" >/dev/null 2>&1) || true
  python3 - "$work/$name.ts" "$work/$name.timing" "$here/$name.bin" "$here/$name.snap" <<'PY'
import sys
ts, timing, out_bin, out_snap = sys.argv[1:]
data = open(ts, 'rb').read()
data = data[data.index(b'\n') + 1:]  # the "Script started" line
offset, snaps, chunks = 0, [], []
for line in open(timing):
    delay, count = line.split()
    if float(delay) > 0.3 and offset > 0:
        snaps.append(offset)
    offset += int(count)
body = data[:offset]
snaps.append(offset)
open(out_bin, 'wb').write(body)
open(out_snap, 'w').write(''.join('%d\n' % s for s in sorted(set(snaps))))
PY
  echo "$name: $(stat -c %s "$here/$name.bin") bytes, $(wc -l < "$here/$name.snap") snapshots"
}

names=("$@")
sel() { [ ${#names[@]} -eq 0 ] && return 0; for n in "${names[@]}"; do [ "$n" = "$1" ] && return 0; done; return 1; }

sel vim && record vim "vim.tiny -u NONE -N numbers.txt" 'jjjjj' '\006' '\006' '\002' 'ohello there\033' 'dd' 'Gkk' '1G' 'yyp' ':set nu\r' ':q!\r'
sel vim-split && record vim-split "vim.tiny -u NONE -N -o numbers.txt short.txt" '\027j' 'Ooverhead\033' '\027k' '\006' ':q!\r' ':q!\r'
sel less && record less "less numbers.txt" ' ' ' ' 'b' '/number 1\r' 'n' 'G' 'g' 'q'
sel nano && record nano "nano -I short.txt" 'typed here' '\r\rmore' '\013' '\033[A\033[A' '\030' 'n'
sel htop && record htop "htop -u nobody -d 50" '\033[B\033[B' 't' 't' 'q'
sel dialog && record dialog "dialog --menu 'Choose one' 15 50 5 1 Alpha 2 Beta 3 Gamma 4 Delta 5 Epsilon 6 Zeta; dialog --yesno 'Really?' 7 30; dialog --msgbox 'Done with the tour of the boxes' 8 40" '\033[B' '\033[B' '\r' '\t' '\r' '\r'
sel man && record man "man ls" ' ' ' ' 'b' 'q'
sel ls && record ls "ls --color=always -l /usr/bin | head -40" ''
sel top && record top "top -b -n 1 -u nobody | head -30" ''
