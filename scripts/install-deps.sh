#!/usr/bin/env bash
# Installs the Debian packages Falbrix needs to build, test and run; does nothing when they are
# there. With --bench also those the benchmarks and their peers need, with --package those that
# make and check the Debian package (CI passes both).
set -euo pipefail

packages=(
    # to build
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev clang-format
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools libqt6svg6
    libpoppler-qt6-dev libpoppler-private-dev libfreeimage-dev
    libcairo2-dev libpango1.0-dev libjpeg-dev libgl1-mesa-dev
    # to test
    libgtest-dev libgmock-dev
    poppler-utils xvfb xauth fonts-dejavu-core python3
    openbox libx11-dev libxtst-dev  # the desktop tests: a window manager and real X input
    ghostscript  # printing into a PDF file with the pages' text
    qt6-translations-l10n  # Qt's own texts in German, for the German viewer
    bzip2-doc libtasn1-doc shared-mime-info  # PDF manuals of their own, for an end-to-end test
    man-db desktop-file-utils appstream      # the install test reads what it installs with them
)
for option in "$@"; do
    case "$option" in
    --bench) # Google Benchmark, the peers, and the manual marking_bench marks
        packages+=(libbenchmark-dev libsqlite3-dev sqlite3 libxapian-dev octave-doc) ;;
    --package) packages+=(dpkg-dev lintian) ;; # cpack -G DEB runs dpkg-shlibdeps; lintian checks
    *) echo "usage: install-deps.sh [--bench] [--package]" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
