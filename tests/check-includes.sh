#!/usr/bin/env bash
# Checks the include graph of the program (tests, benchmarks, fuzzers and tools aside): no cycle,
# each folder includes only itself and the folders it may lean on, and the core library includes
# only its own files, Qt Core and the standard library.
# Usage: check-includes.sh <source root> <QtCore include directory> <core library sources...>
set -euo pipefail
root=$1
qtcore=$2
shift 2
cd "$root"

# What each folder may include besides its own files.
declare -A leansOn=(
    [platform/core]=""
    [platform/forms]="platform/core resources"
    [platform/desktop]="platform/core"
    [resources]=""
    [controls]="platform/core platform/forms platform/desktop"
    [infotexts]="platform/core platform/forms platform/desktop"
    [calculator]="platform/core platform/forms infotexts resources"
    [payments]="platform/core"
    [exemption]="platform/core platform/forms platform/desktop infotexts calculator payments resources"
    [ledger]="platform/core platform/forms platform/desktop controls infotexts calculator payments exemption resources"
    [app]="platform/core platform/forms platform/desktop controls infotexts calculator payments exemption ledger resources"
)

declare -A core=()
for source in "$@"; do
    core[${source#"$root"/}]=1
done

failed=0
complain() {
    echo "$1" >&2
    failed=1
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for folder in "${!leansOn[@]}"; do
    while IFS= read -r file; do
        while IFS= read -r included; do
            case $included in
            \"ui_*) continue ;;
            \"*)
                included=${included//\"/}
                echo "$file $included" >>"$edges"
                [ -e "$included" ] || complain "$file bindet $included ein, das es nicht gibt"
                target=$(dirname "$included")
                if [ "$target" != "$folder" ] && [[ " ${leansOn[$folder]} " != *" $target "* ]]; then
                    complain "$file bindet $included ein: $folder baut nicht auf $target auf"
                fi
                if [ -n "${core[$file]:-}" ] && [ -z "${core[$included]:-}" ]; then
                    complain "$file gehört zur Kernbibliothek und bindet $included ein, das nicht dazugehört"
                fi
                ;;
            \<Q*)
                header=${included:1:-1}
                if [ -n "${core[$file]:-}" ] && [ ! -e "$qtcore/${header#QtCore/}" ]; then
                    complain "$file gehört zur Kernbibliothek und bindet $included ein, das nicht zu Qt Core gehört"
                fi
                ;;
            esac
        done < <(sed -n 's/^#include \([<"][^>"]*[>"]\).*/\1/p' "$file")
    done < <(find "$folder" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort)
done

if ! tsort "$edges" >/dev/null; then
    complain "Die Einbindungen oben bilden einen Kreis"
fi
exit $failed
