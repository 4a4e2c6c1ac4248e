#!/usr/bin/env bash
# The installed desktop entry starts the program through its launcher, in the user's data folder.
# Usage: desktop-entry.sh <cmake> <build directory>
set -euo pipefail
cmake=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
entry=$scratch/prefix/share/applications/obolmeter.desktop
[ -f "$entry" ] || fail "no desktop entry installed"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
launcher=$scratch/prefix/bin/$exec_line
[ -x "$launcher" ] || fail "Exec=$exec_line is not installed as a program"
[ "$(sed -n 's/^TryExec=//p' "$entry")" = "$exec_line" ] || fail "TryExec names another program"
[ -x "$scratch/prefix/bin/obolmeter" ] || fail "the program is not installed beside its launcher"

# The launcher with a stand-in for the program beside it, which tells where it was started.
mkdir -p "$scratch/bin"
cp "$launcher" "$scratch/bin/launcher"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$scratch" >"$scratch/bin/obolmeter"
chmod +x "$scratch/bin/obolmeter"

# Runs the launcher by the path given, from the folder given, with the given environment; prints
# where the program started, or nothing when it did not. What the launcher says lands in
# $scratch/said.
start_by() { # <folder> <launcher> <environment...>
    local folder=$1 launcher=$2
    shift 2
    rm -f "$scratch/started-in"
    mkdir -p "$folder"
    (cd "$folder" && env -i PATH="$PATH" "$@" "$launcher") 2>"$scratch/said" || true
    cat "$scratch/started-in" 2>/dev/null || true
}

# Runs the launcher from a folder of its own.
start() {
    start_by "$scratch/elsewhere" "$scratch/bin/launcher" "$@"
}

expect() { # <what> <expected folder> <environment...>
    local what=$1 expected=$2
    shift 2
    local started
    started=$(start "$@")
    [ "$started" = "$expected" ] || fail "$what: started in '$started', expected '$expected'"
}

said() { # <what> <the one line the launcher said, or nothing>
    [ "$(cat "$scratch/said")" = "$2" ] || fail "$1: said '$(cat "$scratch/said")', expected '$2'"
}

home="$scratch/mein Zuhause"
mkdir -p "$home"
expect "default data folder" "$home/.local/share/obolmeter" HOME="$home"
said "default data folder" ""
[ "$(stat -c %a "$home/.local/share/obolmeter")" = 700 ] || fail "the data folder is not private"
echo kept >"$home/.local/share/obolmeter/data.obm"
expect "existing data folder" "$home/.local/share/obolmeter" HOME="$home"
[ "$(cat "$home/.local/share/obolmeter/data.obm")" = kept ] || fail "the ledger was touched"
expect "XDG_DATA_HOME" "$scratch/data/obolmeter" HOME="$home" XDG_DATA_HOME="$scratch/data"
expect "relative XDG_DATA_HOME is ignored" "$home/.local/share/obolmeter" HOME="$home" \
    XDG_DATA_HOME=relative
expect "empty XDG_DATA_HOME" "$home/.local/share/obolmeter" HOME="$home" XDG_DATA_HOME=
expect "no HOME" ""
said "no HOME" "obolmeter: HOME ist nicht gesetzt, daher fehlt der Ordner für die Dateien des Programms."

# Started by a relative path or through a link, it starts the program beside it, and never a
# program of that name in the data folder it changes to.
data=$home/.local/share/obolmeter
printf '#!/bin/sh\ntouch "%s/planted-ran"\n' "$scratch" >"$data/obolmeter"
chmod +x "$data/obolmeter"
mkdir -p "$scratch/links"
ln -s ../bin/launcher "$scratch/links/obolmeter-desktop"
ln -s "$scratch/bin/launcher" "$data/obolmeter-desktop"
for way in "$scratch/bin|./launcher" "$scratch/links|./obolmeter-desktop" \
    "$scratch/elsewhere|../links/obolmeter-desktop" "$data|./obolmeter-desktop"; do
    folder=${way%%|*} launcher=${way#*|}
    rm -f "$scratch/planted-ran"
    started=$(start_by "$folder" "$launcher" HOME="$home")
    [ "$started" = "$data" ] || fail "started as $launcher in $folder: in '$started'"
    said "started as $launcher in $folder" ""
    [ ! -e "$scratch/planted-ran" ] || fail "started as $launcher: ran the data folder's program"
done
rm "$data/obolmeter" "$data/obolmeter-desktop"

echo "no folder" >"$scratch/a-file"
expect "data folder that cannot be made" "" HOME="$home" XDG_DATA_HOME="$scratch/a-file"
said "data folder that cannot be made" "obolmeter: Der Ordner $scratch/a-file/obolmeter für die Dateien des Programms lässt sich nicht anlegen oder nicht öffnen."
echo "PASS"
