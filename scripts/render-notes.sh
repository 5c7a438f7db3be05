#!/usr/bin/env bash
# Renders the instrument notes of tests/data/notes from the FluidR3 General
# MIDI sound font (Debian package fluid-soundfont-gm, MIT licence):
#   bash scripts/render-notes.sh
# Each note is one second of a single note held for the whole second, played
# at velocity 100 without reverb or chorus, mixed to mono, normalised to 1 dB
# below full scale and stored as the program records: 8-bit unsigned samples
# at 32768 Hz, no header. File names are <instrument>-<MIDI note>.raw (MIDI
# note 69 is 440 Hz, the program's note 45).
# Needs fluidsynth, fluid-soundfont-gm, sox and python3.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
out=tests/data/notes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*.raw

# instrument, General MIDI program, lowest note, highest note, step
instruments=(
  "piano 0 36 96 4"
  "guitar 24 40 82 3"
  "violin 40 55 100 3"
  "cello 42 36 76 3"
  "flute 73 60 96 3"
  "trumpet 56 55 82 2"
  "clarinet 71 50 89 3"
  "choir 52 48 79 3"
)

# One format-0 MIDI file: program change, note on, note off after 1.1 s.
midi() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
path, program, note = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def var(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(b)
# 480 ticks a quarter at the default 120 beats a minute: 960 ticks a second.
track = (var(0) + bytes([0xC0, program]) + var(0) + bytes([0x90, note, 100])
         + var(1056) + bytes([0x80, note, 0]) + var(240) + bytes([0xFF, 0x2F, 0]))
with open(path, "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
    f.write(b"MTrk" + struct.pack(">I", len(track)) + track)
PY
}

for line in "${instruments[@]}"; do
  read -r name program low high step <<<"$line"
  for ((note = low; note <= high; note += step)); do
    midi "$work/n.mid" "$program" "$note"
    fluidsynth -ni -q -R 0 -C 0 -g 0.5 -r 32768 -T wav -F "$work/n.wav" "$font" "$work/n.mid" >/dev/null
    sox -D "$work/n.wav" -r 32768 -c 1 -e unsigned-integer -b 8 -t raw "$out/$name-$note.raw" \
      remix - trim 0 1 gain -n -1
    # The font has no sound for a few keys (the violin's 94): drop silence.
    if python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(max(d) == min(d))' \
      "$out/$name-$note.raw"; then :; else
      echo "$name $note renders silent: left out"
      rm "$out/$name-$note.raw"
    fi
  done
done
ls "$out" | wc -l
du -sh "$out"
