#!/usr/bin/env bash
# Checks the run path (DT_RUNPATH and DT_RPATH) of every program and shared object built: each
# entry is an absolute folder or one relative to the file itself ($ORIGIN). An empty entry means
# the current directory, where a library planted in the folder a program is started from would
# be loaded at its start, and so does any other relative one.
# Usage: check-run-paths.sh <build directory>
set -euo pipefail
build=$1

failed=0
checked=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    checked=$((checked + 1))
    while IFS= read -r path; do
        # Every ":" separates, so that an empty entry at either end or in between counts.
        if ! awk -F: '{ for (i = 1; i <= NF; ++i) if ($i !~ /^(\/|\$ORIGIN(\/|$)|\$\{ORIGIN\}(\/|$))/) exit 1 }' <<<"$path"; then
            echo "${file#"$build"/}: Der Laufzeitpfad [$path] hat einen leeren oder relativen Eintrag" >&2
            failed=1
        fi
    done < <(readelf --dynamic --wide "$file" 2>/dev/null |
        sed -n 's/.*(R\(UN\)\{0,1\}PATH) *Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\3/p')
done < <(find "$build" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print0)

if [ "$checked" -eq 0 ]; then
    echo "In $build ist kein Programm und keine Bibliothek" >&2
    exit 1
fi
echo "$checked Programme und Bibliotheken geprüft"
exit $failed
