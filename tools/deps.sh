#!/usr/bin/env bash
# Installs what Scanproof needs to build, test and run, from Debian's packages (and with the
# argument "checked", what the sanitizer and fuzzing build needs; with "package", the .deb build).
# Quick when everything is there: dpkg is asked first and apt-get runs only for what is missing.
set -euo pipefail

packages=(cmake g++ ninja-build qt6-base-dev qt6-image-formats-plugins libgl-dev
          fonts-liberation fonts-dejavu-core pkg-config libtesseract-dev tesseract-ocr-eng libtiff-dev libjpeg-dev
          desktop-file-utils appstream shared-mime-info help2man poppler-utils)
# "checked": the sanitizer and fuzzing build (clang with its runtimes); "package": the Debian
# package build (dpkg-shlibdeps finds the libraries the program needs; lintian checks the package).
# help2man makes the manual page from --help; pdftotext (poppler-utils) reads the report's PDF in
# the tests.
for group in "$@"; do
    case "$group" in
        checked) packages+=(clang-14 libclang-rt-14-dev) ;;
        package) packages+=(dpkg-dev fakeroot file lintian) ;;
        *) echo "deps.sh: unknown group $group" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
