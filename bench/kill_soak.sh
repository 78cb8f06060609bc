#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills `ostrel --backup` and `ostrel --restore` at random moments, starts the program once after each kill,
# and counts what a kill may never cost: books lost (the records database missing, failing its integrity
# check, or holding neither the rows it had nor the rows of the archive being restored) and leftovers (the
# program's work files, or any file an undisturbed start does not keep, in the program folder or beside the
# archive after that start). Both should be 0.
# Not a test: it takes minutes. Usage: bench/kill_soak.sh [KILLS_OF_EACH=200] [PROGRAM=build/ostrel]
set -u
count=${1:-200}
exe=$(realpath "${2:-build/ostrel}")
command -v sqlite3 >/dev/null || { echo "needs sqlite3" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
archives=$work/archives
mkdir -p "$home" "$archives"
export QT_QPA_PLATFORM=offscreen OSTREL_UNATTENDED=1 OSTREL_QUIT_WHEN_IDLE=1
unset OSTREL_HOME

rows() { sqlite3 "$home/OSTREL.MDB" 'SELECT count(*) FROM Address' 2>/dev/null; }
sound() { [ "$(sqlite3 "$home/OSTREL.MDB" 'PRAGMA integrity_check' 2>/dev/null)" = ok ]; }
add_rows() { # N rows of a few hundred bytes each
    sqlite3 "$home/OSTREL.MDB" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < $1)
        INSERT INTO Address (NAME, OTHER) SELECT 'name ' || i, substr(hex(randomblob(200)), 1, 250) FROM n;"
}
ms() { date +%s%3N; }

# Two books, A and B, each in an archive; the book in the folder is always one of them.
"$exe" --home "$home" --backup "$archives/empty.tar.gz" 2>/dev/null || { echo "first backup failed" >&2; exit 1; }
add_rows 20000
"$exe" --home "$home" --backup "$archives/A.tar.gz" 2>/dev/null
rows_a=$(rows)
add_rows 10000
"$exe" --home "$home" --backup "$archives/B.tar.gz" 2>/dev/null
rows_b=$(rows)
book_kb=$(( $(stat -c %s "$home/OSTREL.MDB") / 1024 ))

# How long an undisturbed run takes, so that the kills fall anywhere inside one.
t0=$(ms); "$exe" --home "$home" --backup "$archives/probe.tar.gz" 2>/dev/null; backup_ms=$(( $(ms) - t0 ))
t0=$(ms); "$exe" --home "$home" --restore "$archives/A.tar.gz" 2>/dev/null; restore_ms=$(( $(ms) - t0 ))
rm -f "$home"/*.before-restore-*
# The files a start of the program keeps in its folder (the book's, the pictures it ships): the baseline.
timeout 120 "$exe" --home "$home" >/dev/null 2>&1
(cd "$home" && ls -A | grep -v '\.before-restore-') > "$work/baseline"

lost=0 leftovers=0 broken=0 finished=0 undone=0 completed=0
for kind in backup restore; do
    span=$([ $kind = backup ] && echo $backup_ms || echo $restore_ms)
    for ((i = 0; i < count; i++)); do
        if [ $kind = backup ]; then
            target=$archives/B.tar.gz
            [ $((RANDOM % 2)) = 0 ] && target=$archives/A.tar.gz
            cp "$target" "$work/before.tar.gz"
            "$exe" --home "$home" --backup "$archives/kill.tar.gz" 2>/dev/null &
        else
            target=$archives/B.tar.gz
            [ $((RANDOM % 2)) = 0 ] && target=$archives/A.tar.gz
            # Every other restore ends itself at a random step of its renames instead (the time of a kill
            # rarely falls into that short stretch); past the last step it completes.
            if [ $((i % 2)) = 1 ]; then
                OSTREL_RESTORE_STOP_AFTER=$((RANDOM % 8)) "$exe" --home "$home" --restore "$target" 2>/dev/null &
            else
                "$exe" --home "$home" --restore "$target" 2>/dev/null &
            fi
        fi
        pid=$!
        if [ $kind = restore ] && [ $((i % 2)) = 1 ]; then
            delay=step
            wait $pid 2>/dev/null
        else
            delay=$(( RANDOM % (span + span / 5 + 1) ))
            sleep "$(printf '0.%03d' $((delay % 1000)))"; sleep $((delay / 1000))
            kill -9 $pid 2>/dev/null || completed=$((completed + 1))
            wait $pid 2>/dev/null
        fi
        # The next start: it finishes or undoes what was cut short, and removes what a crash left.
        said=$(timeout 120 "$exe" --home "$home" 2>&1 >/dev/null)
        case $said in *"has now been finished"*) finished=$((finished + 1)) ;; *"has been undone"*) undone=$((undone + 1)) ;; esac
        n=$(rows)
        if ! sound || { [ "$n" != "$rows_a" ] && [ "$n" != "$rows_b" ]; }; then
            lost=$((lost + 1))
            echo "book lost after a kill of --$kind at ${delay} ms (rows: ${n:-none})" >&2
            cp "$archives/A.tar.gz" "$work/reset.tar.gz"
            "$exe" --home "$home" --restore "$work/reset.tar.gz" 2>/dev/null
        fi
        # Anything a start does not keep there (but the copies a restore keeps by design) counts.
        left=$( (cd "$home" && ls -A | grep -Ev '\.before-restore-' | grep -vxF -f "$work/baseline";
                 cd "$archives" && ls -A | grep -Ev '^(A|B|empty|probe|kill)\.tar\.gz$' | sed 's|^|archives/|') )
        if [ -n "$left" ]; then
            leftovers=$((leftovers + $(echo "$left" | wc -l)))
            echo "left after a kill of --$kind at ${delay} ms: $left" >&2
            (cd "$home" && for f in $left; do case $f in archives/*) rm -rf "$archives/${f#archives/}" ;; *) rm -rf "$f" ;; esac; done)
        fi
        if [ -e "$archives/kill.tar.gz" ] && ! tar -tzf "$archives/kill.tar.gz" >/dev/null 2>&1; then
            broken=$((broken + 1))
            echo "a half-written archive after a kill of --backup at ${delay} ms" >&2
        fi
        rm -f "$archives/kill.tar.gz" "$home"/*.before-restore-*  # the copies a restore keeps by design
    done
done
echo "book=${book_kb} KB, rows A=$rows_a B=$rows_b, undisturbed backup ${backup_ms} ms, restore ${restore_ms} ms"
echo "kills: $count of --backup, $count of --restore (half of these ended at a random rename step instead);"
echo "runs that ended before their kill: $completed"
echo "restores cut short and finished at the next start: $finished; undone: $undone"
echo "books_lost=$lost"
echo "leftovers=$leftovers"
echo "half_written_archives=$broken"
echo "ratio=$(( lost + leftovers + broken ))"
