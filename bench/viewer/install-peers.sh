#!/usr/bin/env bash
# Installs what the viewer's peer benchmark runs beside falbrix-viewer: the four peer viewers
# (zathura with its poppler back end, qpdfview, evince, mupdf), the X server and window manager
# they run under, the session bus the GTK viewers expect, the X libraries
# the benchmark watches and types with, and the long real manual they open.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    zathura zathura-pdf-poppler qpdfview evince mupdf \
    xvfb openbox dbus libx11-dev libxtst-dev octave-doc
