# shellcheck shell=bash
# Sourced by install_test.sh and package_test.sh: check_installed_tree PREFIX BUILD DEMO-COLLECTION
# WORK uses a tree installed below PREFIX (by cmake --install, or a package unpacked) as a user would,
# with a home folder of its own in WORK: the programs, the module, the language files, the
# manual pages, the desktop entry, the icons and the metadata are where they belong and sound;
# the installed viewer loads the installed module and names the per-user settings folder; the
# installed falbrix-collection makes a collection there, reuses its data set while no PDF changes
# and indexes again once one does; falbrix-search finds the words. finish_checks ends the script
# with the count of failed checks.

# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# The long options a text names, one a line; --help, which every program takes, left out.
long_options() {
    grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--help' | LC_ALL=C sort -u
}

# The manual page of each program formats without a warning, and documents exactly the options
# its --help lists; each page carries the program's version.
check_manual_pages() { # prefix, version, work folder
    local prefix=$1 version=$2 work=$3 program page text
    for program in falbrix-viewer falbrix-index falbrix-search falbrix-collection; do
        page=$prefix/share/man/man1/$program.1.gz
        check "the manual page of $program is installed" test -f "$page"
        [ -f "$page" ] || continue
        text=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$page" 2>"$work/man-warnings")
        check "man $program formats without warnings" same "warnings" "" "$(cat "$work/man-warnings")"
        check "man $program names it" contains "$text" "$program - "
        check "man $program documents the options of its --help" same "options" \
            "$("$prefix/bin/$program" --help 2>/dev/null | long_options | tr '\n' ' ')" \
            "$(printf '%s\n' "$text" | long_options | tr '\n' ' ')"
        check "man $program carries the version" same "version" "$version" \
            "$(zcat "$page" | sed -n '1s/^\.TH [^ ]* 1 [^ ]* "Falbrix \([^"]*\)".*/\1/p')"
    done
}

# The desktop entry, the icons, the AppStream metadata, the copyright file and the changelog.
check_metadata() { # prefix, version
    local prefix=$1 version=$2
    local desktop=$prefix/share/applications/falbrix-viewer.desktop
    check "the desktop entry is installed" test -f "$desktop"
    check "the desktop entry starts the installed program by name" \
        grep -qx 'Exec=falbrix-viewer %F' "$desktop"
    check "the desktop entry offers the viewer for PDF files" \
        grep -qx 'MimeType=application/pdf;' "$desktop"
    check "the desktop entry is valid" desktop-file-validate "$desktop"
    check "the scalable icon is installed" \
        test -f "$prefix/share/icons/hicolor/scalable/apps/falbrix-viewer.svg"
    check "the 48-pixel icon is installed" \
        test -f "$prefix/share/icons/hicolor/48x48/apps/falbrix-viewer.png"
    local metainfo=$prefix/share/metainfo/org.falbrix.viewer.metainfo.xml
    check "the AppStream metadata validate" appstreamcli validate --no-net "$metainfo"
    check "the AppStream metadata name the desktop entry" \
        grep -q '<launchable type="desktop-id">falbrix-viewer.desktop</launchable>' "$metainfo"
    check "the newest release in the AppStream metadata is this version" same "release" \
        "$version" "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)"
    local doc=$prefix/share/doc/falbrix
    check "the copyright file is installed" test -s "$doc/copyright"
    check "the changelog's newest entry is this version" same "changelog" "$version" \
        "$(zcat "$doc/changelog.gz" | sed -n '1s/^falbrix (\([^)]*\)).*/\1/p')"
}

check_installed_tree() { # prefix, build folder, demo collection, work folder
    local prefix=$1 build=$2 demo_collection=$3 work=$4
    export HOME=$work/home
    unset XDG_DATA_HOME XDG_CONFIG_HOME ProgramFiles DISPLAY WAYLAND_DISPLAY
    unset FALBRIX_INDEX FALBRIX_VIEWER FALBRIX_LANG_DIR
    mkdir -p "$HOME"

    local program file
    for program in falbrix-viewer falbrix-index falbrix-search falbrix-collection; do
        check "bin/$program is installed and runs" test -x "$prefix/bin/$program"
    done
    local module
    module=$(find "$prefix" -path '*/falbrix-viewer/plugins/falbrix.so')
    check "the module is in the viewer's plug-in folder" test -f "$module"
    for file in Falbrix.ini de.ini en.ini; do
        check "the language file $file is installed" test -f "$prefix/share/falbrix/lang/$file"
    done

    # The installed viewer looks in the installed plug-in folder, not in the build tree.
    local plugins help version
    plugins=$("$prefix/bin/falbrix-viewer" --plugins)
    check "the installed viewer loads the installed module" \
        contains "$plugins" "$module: loaded as Quorix_Falbrix"
    check "nothing of the build tree is loaded" not_contains "$plugins" "$build"
    help=$("$prefix/bin/falbrix-viewer" --help)
    check "--help names the per-user settings folder" contains "$help" "$HOME/.local/share/Falbrix/"
    version=$("$prefix/bin/falbrix-viewer" --version | sed -n 's/^falbrix-viewer //p')
    check "--version names a version" test -n "$version"
    check_manual_pages "$prefix" "$version" "$work"
    check_metadata "$prefix" "$version"

    # A folder of PDF files of the user's own.
    local library=$work/library
    mkdir -p "$library/Manuals" "$library/.hidden"
    cp "$demo_collection"/English/*.pdf "$library/Manuals/"
    cp "$demo_collection"/Deutsch/01-gemuesegarten.pdf "$library/.hidden/" # passed over
    mkdir -p "$work/only-hidden/.old"
    cp "$demo_collection"/Deutsch/01-gemuesegarten.pdf "$work/only-hidden/.old/"
    local first second third fourth settings search
    first=$("$prefix/bin/falbrix-collection" --no-viewer --language en "$library" 2>&1)
    check "the first run indexes the folder" contains "$first" "3 documents"
    settings=$(printf '%s\n' "$first" | sed -n 's/^Settings folder: //p')
    check "the collection's settings folder is below the per-user one" \
        contains "$settings" "$HOME/.local/share/Falbrix/collections/library-"
    for file in Falbrix2.ini Falbrix.ini de.ini en.ini; do
        check "the settings folder holds $file" test -f "$settings/$file"
    done
    check "the settings folder lists the collection" grep -qx "Path=$library" "$settings/Falbrix2.ini"
    check "the start-up language is the one asked for" grep -q "Country=en" "$settings/Falbrix.ini"
    local user=$HOME/.local/share/Falbrix
    check "the per-user settings folder lists it too" grep -qx "Path=$library" "$user/Falbrix2.ini"
    check "the per-user settings folder has the language files" test -f "$user/de.ini"
    check "the data set is complete" "$prefix/bin/falbrix-index" --check "$library"

    second=$("$prefix/bin/falbrix-collection" --no-viewer "$library" 2>&1)
    check "a second run reuses the data set" contains "$second" "up to date"
    check "the collection is listed once" test "$(grep -c '^\[library\]' "$user/Falbrix2.ini")" = 1
    touch -d '+1 minute' "$library/Manuals/02-harbour-life.pdf"
    third=$("$prefix/bin/falbrix-collection" --no-viewer "$library" 2>&1)
    check "a changed PDF file is indexed again" contains "$third" "3 documents"
    cp "$demo_collection"/Deutsch/02-obstbaeume.pdf "$library/Manuals/"
    fourth=$("$prefix/bin/falbrix-collection" --no-viewer "$library" 2>&1)
    check "an added PDF file is indexed too" contains "$fourth" "4 documents"
    search=$("$prefix/bin/falbrix-search" "$library" harbour)
    check "the installed falbrix-search finds the words" contains "$search" "Harbour Life"

    # Arguments that cannot work are refused before anything is written.
    local before bad
    before=$(find "$HOME" | sort)
    for bad in "$work/missing" "$library/Manuals/01-small-boats.pdf" "$work/only-hidden"; do
        if "$prefix/bin/falbrix-collection" --no-viewer "$bad" 2>"$work/refusal"; then
            check "$bad is refused" false
        else
            check "$bad is refused with a reason" test -s "$work/refusal"
        fi
    done
    check "a refused run writes nothing" test "$(find "$HOME" | sort)" = "$before"
}
