#!/usr/bin/env bash
# scripts/setup on a machine where packages are missing, as root, as a user with sudo and as one
# without: the installing is done, or the person is told the one command to run as root. The
# machine's own tools are stood in for by stubs that only note how they were called.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Builds a folder of stubs for one case and prints its path: id answers UID, dpkg-query finds the
# packages installed or not, sudo is there or not.
stubs() {
    local uid=$1 installed=$2 sudo=$3 bin
    bin=$(mktemp -d "$scratch/bin.XXXXXX")
    for tool in bash basename dirname grep cat env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
    printf '#!/bin/bash\necho %s\n' "$uid" >"$bin/id"
    if [[ $installed == yes ]]; then
        printf '#!/bin/bash\nprintf "install ok installed"\n' >"$bin/dpkg-query"
    else
        printf '#!/bin/bash\nexit 1\n' >"$bin/dpkg-query"
    fi
    # shellcheck disable=SC2016  # the stubs expand their own arguments
    printf '#!/bin/bash\necho "apt-get $* DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}" >>"%s/calls"\n' \
        "$bin" >"$bin/apt-get"
    if [[ $sudo == yes ]]; then
        # sudo clears the environment, as the real one does by default.
        # shellcheck disable=SC2016
        printf '#!/bin/bash\necho -n "sudo " >>"%s/calls"\nexec env -i PATH="$PATH" "$@"\n' \
            "$bin" >"$bin/sudo"
    fi
    chmod +x "$bin"/*
    echo "$bin"
}

failed=0
fail() {
    echo "$1: $2"
    echo "--- stderr:"
    cat "$scratch/err"
    echo "--- calls:"
    cat "$bin/calls" 2>/dev/null || true
    failed=1
}

# Each line: uid|packages installed|sudo there|exit status|the calls' beginnings, split by ";".
cases=(
    '0|no|no|0|apt-get update;apt-get install -y --no-install-recommends build-essential'
    '1000|no|yes|0|sudo apt-get update;sudo apt-get install -y --no-install-recommends build-essential'
    '1000|no|no|1|'
    '1000|yes|no|0|'
)
for case in "${cases[@]}"; do
    IFS='|' read -r uid installed sudo want_status want_calls <<<"$case"
    what="uid $uid, installed $installed, sudo $sudo"
    bin=$(stubs "$uid" "$installed" "$sudo")
    status=0
    PATH=$bin bash "$source/scripts/setup" >"$scratch/out" 2>"$scratch/err" || status=$?
    if [[ $status != "$want_status" ]]; then
        fail "$what" "exit status $status, expected $want_status"
        continue
    fi
    calls=$(cat "$bin/calls" 2>/dev/null || true)
    # The package list is only checked to begin right.
    IFS=';' read -ra wants <<<"$want_calls"
    for want in "${wants[@]}"; do
        grep -q -- "^$want" <<<"$calls" || fail "$what" "no call «$want»"
    done
    if [[ -z $want_calls && -n $calls ]]; then fail "$what" "apt-get ran"; fi
    if [[ $want_calls == *install* ]] && ! grep -q 'install .*DEBIAN_FRONTEND=noninteractive$' <<<"$calls"; then
        fail "$what" "the install may stop to ask"
    fi
    if [[ $uid != 0 && $sudo == no && $installed == no ]]; then
        for want in 'Run as root:' 'apt-get update && apt-get install -y --no-install-recommends build-essential' \
            'qt6-base-dev'; do
            grep -qF -- "$want" "$scratch/err" || fail "$what" "the message lacks «$want»"
        done
        ! grep -q 'command not found' "$scratch/err" || fail "$what" "a command was not found"
    fi
done
exit "$failed"
