#!/usr/bin/env bash
# Installs a Scenegrab Debian package on a fresh, minimal Debian 12 and checks
# that both programs start from it and that removing it leaves nothing behind.
# A manual check before a release, not a test: it needs root and the network.
#
#   bash scripts/check-clean-install.sh PACKAGE.deb WORK_FOLDER [DEMO_GATEWAY]
#
# WORK_FOLDER (outside the project) keeps a minimal Debian 12 made once with
# `debootstrap --variant=minbase bookworm` (WORK_FOLDER/pristine) and gets a
# fresh copy of it for every check (WORK_FOLDER/root, left for a look
# afterwards), plus what the check saw: check.log, the programs' outputs and
# a screenshot of the window, scenegrab-window.png. MIRROR and SECURITY_MIRROR
# name the Debian mirrors (deb.debian.org by default).
#
# In the copy, as an ordinary user "tester" unless said otherwise:
#  1. `apt-get install -y ./scenegrab_*.deb` (as root), as a user would;
#  2. `scenegrab-batch --version` and `scenegrab --version` give the package's
#     version; `scenegrab-batch --list` reads a copy of a fixture listing;
#  3. with DEMO_GATEWAY (build/bin/demo-gateway of a build tree, run outside
#     the copy on 127.0.0.1), a batch of two scenes with the embedded browser;
#  4. xvfb is installed and `scenegrab` runs under xvfb-run for a few seconds:
#     it must still be running then; the screen is saved as a PNG;
#  5. `apt-get remove --purge scenegrab` (as root): dpkg no longer knows the
#     package (`dpkg -l` has no line for it, no `rc` one either), none of the
#     package's files is left, nor a folder it made that no other package
#     holds; after purging
#     xvfb, `apt-get autoremove --purge` and purging what autoremove keeps, the
#     packages are those of before and the tree holds the same files as before
#     the package came, but for apt's and dpkg's own records, caches and logs,
#     /run, /tmp and the home folders of root and the test user.
#
# Chromium's sandbox needs a user namespace, which the kernel never grants a
# process inside a chroot; so the embedded browser runs with
# QTWEBENGINE_DISABLE_SANDBOX=1 here (an ordinary machine keeps the sandbox).
set -euo pipefail

if (($# < 2 || $# > 3)); then
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
[[ $(id -u) -eq 0 ]] || { echo "check-clean-install.sh: needs root (debootstrap, chroot)" >&2; exit 2; }

project=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
work=$(realpath -m "$2")
gateway=${3:+$(realpath "$3")}
mirror=${MIRROR:-http://deb.debian.org/debian}
security_mirror=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
listing=$project/tests/fixtures/listings/edc-3.6.2-crlf.htm

[[ -f $deb ]] || { echo "no package $deb" >&2; exit 2; }
case $work/ in
"$project"/*) echo "the work folder must lie outside the project" >&2; exit 2 ;;
esac
version=$(dpkg-deb -f "$deb" Version)
mkdir -p "$work"
log=$work/check.log
: >"$log"
say() { echo "== $*" | tee -a "$log"; }
failures=0
fail() {
    echo "FAIL: $*" | tee -a "$log"
    failures=$((failures + 1))
}

# The minimal Debian 12, made once.
pristine=$work/pristine
if [[ ! -f $pristine/.scenegrab-pristine ]]; then
    command -v debootstrap >/dev/null || apt-get install -y debootstrap
    rm -rf "$pristine.part"
    say "debootstrap --variant=minbase bookworm from $mirror"
    debootstrap --variant=minbase bookworm "$pristine.part" "$mirror" >>"$log" 2>&1
    rm -f "$pristine.part/etc/apt/sources.list"
    cat >"$pristine.part/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security_mirror
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    touch "$pristine.part/.scenegrab-pristine"
    rm -rf "$pristine"
    mv "$pristine.part" "$pristine"
fi

# A fresh copy for this check, with /proc, /sys, its own pseudo-terminals and
# shared memory (the web engine needs /dev/shm).
root=$work/root
mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
    mounted=()
}
trap unmount_all EXIT
if findmnt -rno TARGET | grep -q "^$root/"; then
    echo "something is still mounted under $root" >&2
    exit 1
fi
rm -rf "$root"
cp -a "$pristine" "$root"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mkdir -p "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" && mounted+=("$root/dev/pts")
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"
# What the Debian installer writes and debootstrap does not.
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' "$(hostname)" \
    >"$root/etc/hosts"

as_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
as_tester() {
    chroot --userspec=tester:tester "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/tester \
        LANG=C.UTF-8 QTWEBENGINE_DISABLE_SANDBOX=1 "$@"
}
# Every file and folder of the tree but the mount points' contents.
tree_files() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev \) -prune -o -printf '%y %p\n' |
        sort)
}
installed_packages() {
    # shellcheck disable=SC2016 # dpkg-query's fields, not the shell's
    as_root dpkg-query -W -f '${Package} ${db:Status-Status}\n' | awk '$2 == "installed" { print $1 }' | sort
}
# What a package manager, a log, the runtime folder or a test run may leave
# that no package owns; and what systemd (which the desktop libraries bring
# through their Recommends) makes when it is installed and leaves when it goes,
# as every installed Debian but a debootstrap tree has it.
not_package_files='^. \./(var/lib/(apt|dpkg)|var/cache|var/log|run|tmp|root|home/tester|etc/machine-id|etc/mtab|var/lib/systemd|var/lib/private)(/|$)'

say "package: $deb ($version)"
dpkg-deb -f "$deb" Depends | tee -a "$log"
# Up to date, as a machine installed today would be.
as_root apt-get update -qq >>"$log" 2>&1
as_root apt-get upgrade -y -qq >>"$log" 2>&1
as_root useradd --create-home --shell /bin/bash tester
tree_files >"$work/files-before.txt"
installed_packages >"$work/packages-before.txt"

say "apt-get install -y ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
as_root sh -c 'cd /tmp && apt-get install -y ./scenegrab_*.deb' >"$work/install.log" 2>&1 ||
    { tail -30 "$work/install.log"; fail "the package does not install"; exit 1; }
grep -E '^(Setting up|[0-9]+ upgraded)' "$work/install.log" | tail -1 | tee -a "$log"
as_root dpkg -L scenegrab | sort >"$work/package-files.txt"

say "the programs' versions"
for program in scenegrab-batch scenegrab; do
    shown=$(as_tester "$program" --version 2>&1) || fail "$program --version failed: $shown"
    echo "$shown" | tee -a "$log"
    [[ $shown == "$program $version" ]] || fail "$program --version says \"$shown\""
done
for page in scenegrab.1.gz scenegrab-batch.1.gz; do
    [[ -f $root/usr/share/man/man1/$page ]] || fail "no man page $page"
done

say "scenegrab-batch --list on a copy of $(basename "$listing")"
as_tester mkdir -p /home/tester/listed
cp "$listing" "$root/home/tester/listed/EOS Data Gateway Listing.htm"
chroot "$root" chown -R tester:tester /home/tester/listed
if as_tester scenegrab-batch --list /home/tester/listed >"$work/list.out" 2>"$work/list.err"; then
    tee -a "$log" <"$work/list.out"
    grep -qx 'gateway version: 3.6.2' "$work/list.out" || fail "--list did not read the gateway version"
    grep -qx 'links: 3' "$work/list.out" || fail "--list did not find the three links"
else
    tee -a "$log" <"$work/list.err"
    fail "scenegrab-batch --list failed"
fi

if [[ -n $gateway ]]; then
    say "a batch of two scenes with the embedded browser, against $gateway"
    password=$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')
    rm -f "$work/demo-port"
    "$gateway" --port 0 --port-file "$work/demo-port" --user demo --password "$password" \
        --log "$work/demo-requests.log" --scenes 2 >"$work/demo.out" 2>"$work/demo.err" &
    gateway_pid=$!
    trap 'kill "$gateway_pid" 2>/dev/null || true; unmount_all' EXIT
    for _ in $(seq 1 200); do
        [[ -s $work/demo-port ]] && break
        sleep 0.05
    done
    port=$(cat "$work/demo-port")
    config=$root/home/tester/.config/Scenegrab
    mkdir -p "$config" "$root/home/tester/demo"
    printf '[Gateways]\nEDC=edcimswww.localhost:%s\n[Pages]\nResetPageUrl=http://landsat7.localhost:%s\n' \
        "$port" "$port" >"$config/hosts.ini"
    "$gateway" --write-listing "$root/home/tester/demo/EOS Data Gateway Listing.htm" --centre EDC \
        --version 3.6.2 --scenes 2 --port "$port"
    chroot "$root" chown -R tester:tester /home/tester/.config /home/tester/demo
    printf '%s\n' "$password" | as_tester scenegrab-batch --login EDC demo 2>&1 | tee -a "$log"
    code=0
    as_tester scenegrab-batch --engine browser /home/tester/demo >"$work/batch.out" 2>"$work/batch.err" || code=$?
    tee -a "$log" <"$work/batch.out"
    ((code == 0)) || { tail -20 "$work/batch.err"; fail "the batch ended with $code"; }
    images=$(find "$root/home/tester/demo" -name '*.jpg' -size +0 | wc -l)
    echo "images received: $images" | tee -a "$log"
    ((images == 2)) || fail "the batch received $images images, not 2"
    kill "$gateway_pid" 2>/dev/null || true
    wait "$gateway_pid" 2>/dev/null || true
fi

say "scenegrab under xvfb-run (xvfb, xauth and netpbm installed for it)"
as_root apt-get install -y --no-install-recommends xvfb xauth netpbm >"$work/xvfb-install.log" 2>&1 ||
    { tail -20 "$work/xvfb-install.log"; fail "xvfb does not install"; }
as_tester mkdir -p /tmp/screen
# shellcheck disable=SC2016 # expanded by the shell inside the display
as_tester xvfb-run --auto-servernum --server-args='-screen 0 1024x768x24 -fbdir /tmp/screen' sh -c '
    scenegrab >/tmp/scenegrab.out 2>/tmp/scenegrab.err &
    pid=$!
    sleep 8
    if kill -0 "$pid"; then echo "scenegrab is running after 8 s"; else wait "$pid"; echo "scenegrab ended with $?"; fi
    xwdtopnm /tmp/screen/Xvfb_screen0 2>/dev/null | pnmtopng >/tmp/scenegrab-window.png
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 0' >"$work/window.txt" 2>&1 || true
tee -a "$log" <"$work/window.txt"
grep -q "running after 8 s" "$work/window.txt" || { cat "$root/tmp/scenegrab.err"; fail "scenegrab did not keep running"; }
cp "$root/tmp/scenegrab.err" "$work/scenegrab.err"
if [[ -s $root/tmp/scenegrab-window.png ]]; then
    cp "$root/tmp/scenegrab-window.png" "$work/scenegrab-window.png"
    echo "screenshot: $work/scenegrab-window.png" | tee -a "$log"
else
    fail "no screenshot"
fi

say "apt-get remove --purge scenegrab"
as_root apt-get remove --purge -y scenegrab >"$work/remove.log" 2>&1 || fail "apt-get remove --purge scenegrab failed"
# Purged, dpkg keeps no record of it: no line in `dpkg -l`, not even "rc"
# (removed, its configuration files left).
known=$(as_root dpkg -l 2>/dev/null | awk '$2 == "scenegrab" || $2 ~ /^scenegrab:/' || true)
if [[ -n $known ]]; then
    echo "$known" | tee -a "$log"
    fail "dpkg still knows the package after the purge"
else
    echo "dpkg -l has no line for scenegrab" | tee -a "$log"
fi
# A folder may stay while another installed package still holds it.
left=0 shared=0
while read -r file; do
    [[ -z $file || $file == /. ]] && continue
    if [[ -L $root$file || (-e $root$file && ! -d $root$file) ]]; then
        echo "left: $file" | tee -a "$log"
        left=$((left + 1))
    elif [[ -d $root$file ]] && ! grep -qxF "d .$file" "$work/files-before.txt"; then
        if as_root dpkg-query -S "$file" >/dev/null 2>&1; then
            shared=$((shared + 1))
        else
            echo "folder left: $file" | tee -a "$log"
            left=$((left + 1))
        fi
    fi
done <"$work/package-files.txt"
((left == 0)) || fail "$left files or folders of the package are left"
echo "of the package's $(wc -l <"$work/package-files.txt") paths, $left are left" \
    "($shared new folders stay, held by packages still installed)" | tee -a "$log"

say "apt-get purge xvfb xauth netpbm; apt-get autoremove --purge; purge what apt keeps"
as_root apt-get purge -y xvfb xauth netpbm >>"$work/remove.log" 2>&1
as_root apt-get autoremove -y --purge >>"$work/remove.log" 2>&1
# autoremove keeps what a package of the base system recommends (apt recommends
# ca-certificates, for one); such packages go here, so that any file left is a
# file no package owns.
kept=$(comm -13 "$work/packages-before.txt" <(installed_packages) | paste -sd' ')
echo "kept by autoremove: ${kept:-nothing}" | tee -a "$log"
if [[ -n $kept ]]; then
    # shellcheck disable=SC2086 # one word per package
    as_root apt-get purge -y $kept >>"$work/remove.log" 2>&1 || fail "purging $kept failed"
fi
[[ -z $(comm -3 "$work/packages-before.txt" <(installed_packages)) ]] ||
    fail "the installed packages differ from before: $(comm -3 "$work/packages-before.txt" <(installed_packages) | paste -sd' ')"
tree_files >"$work/files-after.txt"
diff <(grep -Ev "$not_package_files" "$work/files-before.txt") \
    <(grep -Ev "$not_package_files" "$work/files-after.txt") >"$work/files-changed.txt" || true
if [[ -s $work/files-changed.txt ]]; then
    tee -a "$log" <"$work/files-changed.txt"
    fail "the tree differs from before the package came"
else
    echo "the tree holds the same files as before the package came" | tee -a "$log"
fi
echo "left in the test user's home: $(cd "$root/home/tester" && find . -mindepth 1 -maxdepth 3 | sort | paste -sd' ')" |
    tee -a "$log"

if ((failures > 0)); then
    say "$failures checks failed"
    exit 1
fi
say "the package installs, starts and goes cleanly on a fresh Debian 12"
