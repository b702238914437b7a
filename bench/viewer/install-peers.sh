#!/usr/bin/env bash
# Installs what the viewer's peer benchmark runs beside falbrix-viewer: the four peer viewers
# (zathura with its poppler back end, qpdfview, evince, mupdf), the X server and window manager
# they run under, the tools that drive and watch them, and the long real manual they open.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    zathura zathura-pdf-poppler qpdfview evince mupdf \
    xvfb openbox xdotool x11-utils dbus-x11 at-spi2-core \
    octave-doc poppler-utils
