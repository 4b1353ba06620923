#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), prepares the
# station folder and starts the logger in it. The station folder (default:
# ./station, or $ZR_STATION) is the working folder: the log, the preferences
# and the shipped reference files live there. Files already present are never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh zrqso
station="${ZR_STATION:-$PWD/station}"
scripts/prepare-station.sh "$station"
cd "$station"
exec "$OLDPWD/build/zrqso"
