#!/bin/sh
# Starts the program from the desktop's menu in the user's data folder, made if missing, since the
# program keeps berech.obm and data.obm in the current directory, and a desktop starts programs
# wherever it likes. Started from a terminal, the program itself works where it is started.
case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *) data_home=${HOME:?obolmeter: HOME is not set}/.local/share ;; # unset or not absolute
esac
folder=$data_home/obolmeter
if ! (umask 077 && mkdir -p "$folder") || ! cd "$folder"; then
    echo "obolmeter: the data folder $folder cannot be used" >&2
    exit 1
fi
exec "$(dirname "$0")/obolmeter"
