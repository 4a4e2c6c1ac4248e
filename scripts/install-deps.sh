#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those:
#   install-deps.sh            what building and running the program need (`make run`)
#   install-deps.sh --tests    that, and what the tests add (`make test`)
#   install-deps.sh NAME...    the packages named (the fuzz build's extras, for instance)
set -euo pipefail

build_and_run=(
    cmake
    make
    g++
    qt6-base-dev          # Qt Core, Gui, Widgets, PrintSupport, Test, moc and uic
    qt6-base-dev-tools
    qt6-qpa-plugins       # xcb for the desktop, offscreen for the tests
    qt6-translations-l10n # German texts of Qt's own dialogs and buttons
    libgl-dev             # Qt's Gui module asks for the OpenGL headers at configure time
    libfontconfig-dev     # the program has fontconfig read the faces ahead, at start
    libxcb1-dev           # bench_startup watches the X server for a program's first paint
    libcanberra-dev       # freedesktop event sounds (the hover sound of the links)
    libcups2-dev          # the header to ask CUPS whether it took a print job, which Qt does not tell
    sound-theme-freedesktop # the event sound files themselves
    fonts-liberation      # the face that stands in for "MS Sans Serif" and "Tahoma"
    fonts-dejavu-core     # DejaVu Sans stands in for "Verdana", the face of the information texts
    # The Word export drives LibreOffice Writer through UNO. The full office core, named first so
    # that the SDK's "core-nogui or core" takes it and never replaces a desktop's LibreOffice.
    libreoffice-core
    libreoffice-writer
    libreoffice-l10n-de   # the new document speaks German
    libreoffice-dev       # the UNO SDK: cppumaker, headers and libraries
)

tests=(
    poppler-utils         # pdfinfo, pdftotext, pdftoppm: the tests read printouts back from PDF files
    g++-mingw-w64-x86-64  # checks that the Windows automation compiles
    cups-daemon           # cupsd: one test prints through a CUPS queue, on a scheduler of its own
    cups-client           # lpadmin: sets up that test's queue
    cups-ipp-utils        # ipptool: reads back the names and states of its jobs
    cups-filters-core-drivers # pdftopdf: the PDF filter of the queue
    desktop-file-utils    # desktop-file-validate: the tests check the installed desktop entry
    dpkg-dev              # dpkg-shlibdeps: the package test builds the Debian package
    file                  # CPack finds the package's programs and libraries with it
    lintian               # the package test checks the package with it
    appstream             # appstreamcli: the package test validates the AppStream metadata
)

case "${1:-}" in
    "") packages=("${build_and_run[@]}") ;;
    --tests) packages=("${build_and_run[@]}" "${tests[@]}") ;;
    *) packages=("$@") ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        cat >&2 <<EOF
install-deps: Es fehlen Debian-Pakete: ${missing[*]}
Sie zu installieren braucht Administratorrechte, und sudo gibt es hier nicht. Kennen Sie das
Passwort von root, installieren Sie die Pakete mit
  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'
Sonst bitten Sie die Verwaltung des Rechners darum. Danach rufen Sie den Befehl noch einmal auf.
EOF
        exit 1
    fi
    sudo=(sudo)
fi
echo "install-deps: Fehlende Pakete werden installiert: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
