#!/usr/bin/env bash
# The package and the files it installs, checked with the desktop's and Debian's own tools.
# Usage: check.sh CHECK SOURCE_DIR BUILD_DIR [PROGRAM]. Exits 77 (skipped) when a tool is not
# installed.
set -euo pipefail
check=$1
source=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
program=${4:-}

skip() {
    echo "skipped: $*"
    exit 77
}
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case $check in
    desktop-entry)
        need desktop-file-validate
        desktop-file-validate "$source/packaging/lumo.desktop"
        # An English desktop finds the game by "card"; a Russian one by «карт».
        grep -qx 'Name=Lumo' "$source/packaging/lumo.desktop"
        # The launcher's busy cursor ends when the window maps, rather than timing out.
        grep -qx 'StartupNotify=true' "$source/packaging/lumo.desktop"
        grep -qx 'Keywords=.*card.*' "$source/packaging/lumo.desktop"
        grep -qx 'Keywords\[ru\]=.*карт.*' "$source/packaging/lumo.desktop"
        ;;

    metainfo)
        need appstreamcli
        metainfo=$(find "$build/packaging" -maxdepth 1 -name '*.metainfo.xml')
        appstreamcli validate --no-net --pedantic "$metainfo"
        ;;

    mime-type)
        # The saved games' type, as the shared MIME database builds it from our description.
        need update-mime-database
        mkdir -p "$scratch/mime/packages"
        cp "$source/packaging/lumo-mime.xml" "$scratch/mime/packages/lumo.xml"
        update-mime-database "$scratch/mime"
        grep -qx '50:application/x-lumo-saved-game:\*\.lsf' "$scratch/mime/globs2"
        grep -q 'Сохранённая игра ЛУМО' "$scratch/mime/application/x-lumo-saved-game.xml"
        ;;

    manual-pages)
        need man lexgrog
        for page in "$build"/packaging/man/*.6 "$build"/packaging/man/ru/*.6; do
            # groff's warnings (a bad request, a line it cannot fill) fail the check.
            warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
            if [[ -n $warnings ]]; then
                echo "$page: $warnings"
                exit 1
            fi
            lexgrog "$page" | grep -q ' - ' || { echo "$page: no whatis entry"; exit 1; }
        done
        # Every option and command of the programs' usage appears in their pages.
        for word in show play simulate stats --out --coin --seed --all-computer --players \
            --games --strong --level --json --version --help card stock pass deal run; do
            for page in lumo-cli.6 ru/lumo-cli.6; do
                grep -q -- "${word//-/\\\\-}" "$build/packaging/man/$page" ||
                    { echo "$page does not mention $word"; exit 1; }
            done
        done
        # The switch of the network log, in both languages.
        for page in lumo.6 lumo-cli.6 ru/lumo.6 ru/lumo-cli.6; do
            for word in QT_LOGGING_RULES lumo.net.host lumo.net.guest; do
                grep -q -- "$word" "$build/packaging/man/$page" ||
                    { echo "$page does not mention $word"; exit 1; }
            done
        done
        ;;

    completion)
        completion=/usr/share/bash-completion/bash_completion
        [[ -f $completion ]] || skip "bash-completion is not installed"
        mkdir "$scratch/games"
        touch "$scratch/games/first.lsf" "$scratch/games/second.lsf" "$scratch/games/notes.txt"
        cd "$scratch/games"
        # Each line: the words typed so far (the last is being completed), then what is offered.
        cases=(
            'lumo-cli s|serve show simulate stats'
            'lumo-cli --v|--version'
            'lumo-cli simulate --pl|--players='
            'lumo-cli simulate --players |2 3 4'
            'lumo-cli simulate --players=|2 3 4'
            'lumo-cli simulate --le|--level='
            'lumo-cli simulate --level 3=|3=classic 3=easy 3=expert 3=strong'
            'lumo-cli simulate --level=2=e|2=easy 2=expert'
            'lumo-cli serve --level 4=e|4=easy 4=expert'
            'lumo-cli play |first.lsf second.lsf'
            'lumo-cli play first.lsf --coin |0 1 random'
            'lumo-cli play first.lsf --coin=r|random'
            'lumo-cli play first.lsf |card deal pass run stock'
            'lumo-cli play first.lsf --o|--out='
            'lumo-cli show |first.lsf second.lsf'
            'lumo-cli help p|play'
            'lumo |first.lsf second.lsf'
            'lumo --|--help --version'
        )
        for case in "${cases[@]}"; do
            typed=${case%%|*}
            expected=${case#*|}
            offered=$(bash --norc --noprofile -c '
                source "$1"
                source "$2/packaging/completion/lumo"
                source "$2/packaging/completion/lumo-cli"
                compopt() { :; }  # only bash itself completing may set the options
                COMP_LINE=$3
                COMP_POINT=${#COMP_LINE}
                read -ra COMP_WORDS <<<"$COMP_LINE"
                [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
                COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
                function=$(complete -p "${COMP_WORDS[0]}" | sed "s/.*-F \([^ ]*\) .*/\1/")
                "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
                printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "
            ' _ "$completion" "$source" "$typed")
            if [[ $offered != "$expected" ]]; then
                echo "«$typed»: offered «$offered», expected «$expected»"
                exit 1
            fi
        done
        ;;

    user-install)
        # A prefix in the user's home: the programs in bin/, which is on the PATH there, and the
        # MIME database refreshed so that the saved games' type is known at once. Anywhere else:
        # games/, and the databases left to the package manager.
        need update-mime-database
        home=$scratch/home
        mkdir -p "$home"
        HOME=$home cmake --install "$build" --prefix "$home/.local" >"$scratch/user.log"
        [[ -x $home/.local/bin/lumo && -x $home/.local/bin/lumo-cli ]] ||
            { echo "not in ~/.local/bin"; cat "$scratch/user.log"; exit 1; }
        # The network library where the game looks for it, from its programs' folder.
        [[ -f $home/.local/bin/../lib/games/lumo/liblumo-network.so ]] ||
            { echo "the network library is not in ~/.local/lib/games/lumo"; exit 1; }
        grep -q 'x-lumo-saved-game' "$home/.local/share/mime/globs2" ||
            { echo "the MIME database does not know *.lsf"; cat "$scratch/user.log"; exit 1; }
        if command -v update-desktop-database >/dev/null; then
            grep -q 'x-lumo-saved-game=lumo.desktop' \
                "$home/.local/share/applications/mimeinfo.cache" ||
                { echo "the desktop database does not know lumo.desktop"; exit 1; }
        fi
        HOME=$home cmake --install "$build" --prefix "$scratch/system" >/dev/null
        [[ -f $scratch/system/games/../lib/games/lumo/liblumo-network.so ]] ||
            { echo "the network library is not beside games/"; exit 1; }
        [[ -x $scratch/system/games/lumo && ! -e $scratch/system/bin ]] ||
            { echo "a system prefix takes games/"; exit 1; }
        [[ ! -e $scratch/system/share/mime/globs2 ]] ||
            { echo "a system prefix is left to the package manager"; exit 1; }
        ;;

    lintian)
        need lintian dpkg-deb dpkg-shlibdeps
        (cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" \
            >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
        package=$(find "$scratch" -maxdepth 1 -name 'lumo_*.deb')
        [[ -n $package ]] || { echo "no package made"; cat "$scratch/cpack.log"; exit 1; }
        root=()
        if [[ $(id -u) -eq 0 ]]; then root=(--allow-root); fi
        # Errors and warnings fail, and so does any note that the hardening is missing.
        status=0
        lintian "${root[@]}" --fail-on error,warning --info "$package" >"$scratch/lintian.log" ||
            status=$?
        cat "$scratch/lintian.log"
        ((status == 0)) || exit 1
        ! grep -q 'hardening-' "$scratch/lintian.log" || exit 1
        ;;

    screenshots)
        "$program" "$scratch/shots"
        for shot in table scores; do
            [[ $(stat -c %s "$scratch/shots/$shot.png") -gt 10000 ]] ||
                { echo "$shot.png was not made"; exit 1; }
        done
        if command -v identify >/dev/null; then identify "$scratch"/shots/*.png; fi
        ;;

    *)
        echo "unknown check $check" >&2
        exit 2
        ;;
esac
echo "ok: $check"
