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

# Inside logstore/, the log store's layers, each including only those below:
# the record format < the file's facts (mark, state, look and lock) < the
# bringing together of file and store < the store's data and the writes <
# the look and write under the lock, and the read < the waits for the lock
# < the store the windows call. What the store tells the operator (LogTell)
# is facts, below them all; Station.h gathers the store's data with the
# station's other parts.
logRank() {
    case "$1" in
        LogRecordFormat|LogTell) echo 0 ;;
        LogFileMark|LogFileState|LogFileLook) echo 1 ;;
        LogMerge) echo 2 ;;
        LogStoreData|LogFileWrite|Station) echo 3 ;;
        LogBringTogether|LogFileRead) echo 4 ;;
        LogWaits) echo 5 ;;
        LogStore) echo 6 ;;
        *) echo -1 ;;
    esac
}
for file in logstore/*.h logstore/*.cpp; do
    name=$(basename "${file%.*}")
    own=$(logRank "$name")
    # The station is made and ended whole: its own source sees every part.
    [ "$(basename "$file")" = Station.cpp ] && own=6
    [ "$own" -ge 0 ] || continue
    while IFS= read -r hit; do
        header=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"logstore\/([^"]+)\.h".*/\1/' <<<"$hit")
        if [ "$(logRank "$header")" -gt "$own" ]; then
            echo "layering: $file includes $header.h, a higher layer of the log store: $hit"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"logstore/' "$file")
done
[ "$bad" = 0 ] && echo "layering: lower folders include no higher folder; the log store's layers include no higher layer"
exit "$bad"
