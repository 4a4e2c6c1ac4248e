#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing.
# Given package names, it installs those instead (the fuzz build's extras, for instance).
set -euo pipefail

packages=(
    cmake
    make
    g++
    qt6-base-dev          # Qt Core, Gui, Widgets, PrintSupport, Test, moc and uic
    qt6-base-dev-tools
    qt6-qpa-plugins       # xcb for the desktop, offscreen for the tests
    qt6-translations-l10n # German texts of Qt's own dialogs and buttons
    libgl-dev             # Qt's Gui module asks for the OpenGL headers at configure time
    libcanberra-dev       # freedesktop event sounds (the hover sound of the links)
    sound-theme-freedesktop # the event sound files themselves
    fonts-liberation      # the face that stands in for "MS Sans Serif" and "Tahoma"
    fonts-dejavu-core     # DejaVu Sans stands in for "Verdana", the face of the information texts
    poppler-utils         # pdfinfo, pdftotext, pdftoppm: the tests read printouts back from PDF files
    # The Word export drives LibreOffice Writer through UNO. The full office core, named first so
    # that the SDK's "core-nogui or core" takes it and never replaces a desktop's LibreOffice.
    libreoffice-core
    libreoffice-writer
    libreoffice-l10n-de   # the new document speaks German
    libreoffice-dev       # the UNO SDK: cppumaker, headers and libraries
    g++-mingw-w64-x86-64  # checks that the Windows automation compiles
    cups-daemon           # cupsd: one test prints through a CUPS queue, on a scheduler of its own
    cups-client           # lpadmin: sets up that test's queue
    cups-ipp-utils        # ipptool: reads back the names and states of its jobs
    cups-filters-core-drivers # pdftopdf: the PDF filter of the queue
    desktop-file-utils    # desktop-file-validate: the tests check the installed desktop entry
)

if [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
