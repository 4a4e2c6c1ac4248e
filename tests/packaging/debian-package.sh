#!/usr/bin/env bash
# The Debian package as a user gets it: built from the build folder, its files and control fields,
# lintian and the metadata validators content, and the program started from the unpacked package
# through its desktop entry's Exec line.
# Usage: debian-package.sh <cpack> <build directory> <version>
# Exits with 77 (skipped) where the packaging tools are missing.
set -euo pipefail
cpack=$1
build=$2
version=$3

for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh --tests installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$scratch/out/obolmeter_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/out")"

# Every file the package holds, with its mode and owner.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3 >"$scratch/files"
cat >"$scratch/expected-files" <<'EOF'
-rwxr-xr-x root/root ./usr/bin/obolmeter
-rwxr-xr-x root/root ./usr/bin/obolmeter-desktop
-rw-r--r-- root/root ./usr/lib/x86_64-linux-gnu/obolmeter/obolmeter_writer.so
-rw-r--r-- root/root ./usr/share/applications/obolmeter.desktop
-rw-r--r-- root/root ./usr/share/doc/obolmeter/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/obolmeter/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/obolmeter.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/obolmeter.png
-rw-r--r-- root/root ./usr/share/lintian/overrides/obolmeter
-rw-r--r-- root/root ./usr/share/man/man1/obolmeter-desktop.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/obolmeter.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/de.obolmeter.Obolmeter.metainfo.xml
EOF
diff -u "$scratch/expected-files" "$scratch/files" || fail "the package holds other files"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = obolmeter ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
# Depends: what dpkg-shlibdeps found in the programs, and what they load at run time.
depends=", $(field Depends),"
for package in libc6 libqt6widgets6 libqt6printsupport6 libcanberra0 libuno-cppu3 \
    qt6-qpa-plugins qt6-translations-l10n fonts-liberation; do
    [[ $depends == *", $package "* || $depends == *", $package,"* ]] ||
        fail "Depends lacks $package: $(field Depends)"
done
for package in libreoffice-writer cups; do
    [[ $depends != *", $package"[\ ,]* ]] || fail "Depends names $package, which is only recommended"
    [[ ", $(field Recommends)," == *", $package,"* ]] ||
        fail "Recommends lacks $package: $(field Recommends)"
done

# Errors and warnings fail; the rest is reported.
lintian "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
! grep -q '^[EW]: ' "$scratch/lintian.log" || fail "lintian reports errors or warnings"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/de.obolmeter.Obolmeter.metainfo.xml" ||
    fail "the AppStream metadata is not valid"
desktop-file-validate "$root/usr/share/applications/obolmeter.desktop" ||
    fail "the desktop entry is not valid"
[ "$(zcat "$root/usr/share/man/man1/obolmeter.1.gz" | sed -n 's/^\.TH \([^ ]*\) \([^ ]*\) .*/\1(\2)/p')" = \
    "OBOLMETER(1)" ] || fail "no manual page obolmeter(1)"
for library in "$root/usr/bin/obolmeter" "$root/usr/lib/x86_64-linux-gnu/obolmeter/obolmeter_writer.so"; do
    ! ldd "$library" | grep 'not found' || fail "$library misses libraries"
done
# The unpacked program finds its module along its run path, beside its unpacked self.
runpath=$(readelf -d "$root/usr/bin/obolmeter" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
found=
IFS=: read -ra folders <<<"$runpath"
for folder in "${folders[@]}"; do
    [ -f "${folder//\$ORIGIN/$root/usr/bin}/obolmeter_writer.so" ] && found=$folder
done
[ -n "$found" ] || fail "the program's run path '$runpath' does not lead to its module"

# The desktop entry's Exec line, started from the unpacked tree offscreen, as the menu starts it,
# without the tests' own settings.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/obolmeter.desktop")
home=$scratch/home
mkdir -p "$home" "$scratch/elsewhere"
(cd "$scratch/elsewhere" && exec env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" \
    QT_QPA_PLATFORM=offscreen "$exec_line" >"$scratch/said" 2>&1) &
program=$!

# Started once the program has taken the offscreen platform and waits in its event loop; a
# program that ends or fails before that has not started.
waits_for_events() {
    grep -q libqoffscreen "/proc/$program/maps" 2>/dev/null &&
        [ "$(cut -d' ' -f1 "/proc/$program/syscall" 2>/dev/null)" = 7 ] # poll
}
for _ in $(seq 600); do
    waits_for_events && break
    kill -0 "$program" 2>/dev/null || { cat "$scratch/said"; fail "the program ended at once"; }
    sleep 0.1
done
waits_for_events || fail "the program did not come up within a minute"
[ "$(readlink "/proc/$program/exe")" = "$root/usr/bin/obolmeter" ] ||
    fail "another program runs: $(readlink "/proc/$program/exe")"
[ "$(readlink "/proc/$program/cwd")" = "$home/.local/share/obolmeter" ] ||
    fail "started in $(readlink "/proc/$program/cwd")"
kill "$program"
wait "$program" || true
program=
[ ! -s "$scratch/said" ] || { cat "$scratch/said"; fail "the program printed messages"; }
echo "PASS"
