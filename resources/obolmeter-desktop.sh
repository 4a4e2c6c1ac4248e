#!/bin/sh
# Starts the program from the desktop's menu in the user's data folder, made if missing, since the
# program keeps its files (berech.obm, data.obm, antrag.obm) in the current directory, and a
# desktop starts programs wherever it likes. Started from a terminal, the program itself works
# where it is started.

# The program beside the launcher, found before the folder changes: the launcher may have been
# started by a relative path or through a link.
launcher=$(readlink -f -- "$0") || exit 1
program=$(dirname -- "$launcher")/obolmeter
if [ -z "${HOME:-}" ]; then
    echo "obolmeter: HOME ist nicht gesetzt, daher fehlt der Ordner für die Dateien des Programms." >&2
    exit 1
fi
case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *) data_home=$HOME/.local/share ;; # unset or not absolute
esac
folder=$data_home/obolmeter
if ! (umask 077 && mkdir -p "$folder" 2>/dev/null) || ! cd "$folder" 2>/dev/null; then
    echo "obolmeter: Der Ordner $folder für die Dateien des Programms lässt sich nicht anlegen oder nicht öffnen." >&2
    exit 1
fi
exec "$program"
