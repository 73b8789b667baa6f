#!/bin/sh
# Rebuilds src/print/qt/default-logo.png from make_default_logo.cpp.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC "$here/make_default_logo.cpp" -o "$tmp/make_default_logo" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/make_default_logo" "$here/../src/print/qt/default-logo.png"
