#!/usr/bin/env bash
# Fills a station folder with the shipped data files, leaving alone every
# file that is already there (a log in progress is never touched).
set -euo pipefail
src="$(cd "$(dirname "$0")/../data" && pwd)"
dest="${1:?usage: prepare-station.sh FOLDER}"
mkdir -p "$dest"
shopt -s nullglob
for f in "$src"/*; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  case "$name" in README*|CMakeLists.txt) continue ;; esac
  [ -e "$dest/$name" ] || cp "$f" "$dest/$name"
done
