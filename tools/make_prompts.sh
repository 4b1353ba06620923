#!/usr/bin/env bash
# Makes the spoken navigation prompts shipped in data/ ("Call.wav", ...):
# 22050 Hz mono 16-bit wave files spoken by espeak-ng. The files are
# committed, so building the program needs no espeak-ng; run this again only
# to change a prompt.   Usage: tools/make_prompts.sh [OUTDIR]   (default data/)
set -euo pipefail
out=${1:-$(dirname "$0")/../data}
command -v espeak-ng >/dev/null || { echo "espeak-ng is not installed" >&2; exit 1; }

# prompt name | what it says
while IFS='|' read -r name words; do
  espeak-ng -v en-us -s 150 -w "$out/$name.wav" "$words"
done <<'LIST'
Call|Call
SPC|State, province or country
County|County
Dupe|Dupe
NavEn|Voice navigation on
NavDis|Voice navigation off
LIST
