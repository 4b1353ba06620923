#!/usr/bin/env bash
# Fails when a file of a lower folder includes a header of a higher one:
# platform/ < logstore/ < ui/ < logging/ reports/ rig/ keying/ spotting/ < app/.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

rank() {
    case "$1" in
        platform) echo 0 ;;
        logstore) echo 1 ;;
        ui) echo 2 ;;
        logging|reports|rig|keying|spotting) echo 3 ;;
        app) echo 4 ;;
        *) echo -1 ;;
    esac
}

bad=0
for dir in platform logstore ui; do
    own=$(rank "$dir")
    while IFS= read -r hit; do
        file=${hit%%:*}
        folder=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$hit")
        if [ "$(rank "$folder")" -gt "$own" ]; then
            echo "layering: $file includes a header of $folder/: $hit"
            bad=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" --include='*.h' --include='*.cpp')
done
[ "$bad" = 0 ] && echo "layering: lower folders include no higher folder"
exit "$bad"
