#!/usr/bin/env bash
# Runs the README's test command, `bash scripts/test.sh`, on a fresh, minimal
# Debian 12, as a new user would: as root, with no display, in a copy of a
# debootstrap tree holding nothing but the base system. A manual check before
# a release, not a test: it needs root and the network.
#
#   bash scripts/check-fresh-test.sh WORK_FOLDER [COMMIT]
#
# COMMIT (HEAD by default) is a commit of this project's repository; a clone
# of it is what runs. WORK_FOLDER (outside the project) keeps a minimal Debian
# 12 made once with `debootstrap --variant=minbase bookworm`
# (WORK_FOLDER/pristine, or the tree PRISTINE names, which is only read) and
# gets a fresh copy of it for every check (WORK_FOLDER/root, left for a look
# afterwards), plus test.log, the whole output of the test command. CPUS
# (e.g. 0,1) runs it on those cores only, as on a smaller machine; MIRROR and
# SECURITY_MIRROR name the Debian mirrors (deb.debian.org by default).
#
# The exit code is that of the test command (2 for a wrong call, 1 when the
# check could not be set up).
set -euo pipefail

if (($# < 1 || $# > 2)); then
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
[[ $(id -u) -eq 0 ]] || { echo "check-fresh-test.sh: needs root (debootstrap, chroot)" >&2; exit 2; }

project=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "$1")
commit=$(git -C "$project" rev-parse --verify "${2:-HEAD}^{commit}") ||
    { echo "no commit ${2:-HEAD} in $project" >&2; exit 2; }
mirror=${MIRROR:-http://deb.debian.org/debian}
security_mirror=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
case $work/ in
"$project"/*) echo "the work folder must lie outside the project" >&2; exit 2 ;;
esac
mkdir -p "$work"
log=$work/check.log
: >"$log"
say() { echo "== $*" | tee -a "$log"; }

# The minimal Debian 12, made once (or the one PRISTINE names).
pristine=${PRISTINE:-$work/pristine}
if [[ -n ${PRISTINE:-} ]]; then
    [[ -x $pristine/usr/bin/apt-get ]] || { echo "$pristine holds no Debian tree" >&2; exit 2; }
elif [[ ! -f $pristine/.scenegrab-pristine ]]; then
    command -v debootstrap >/dev/null || apt-get install -y debootstrap
    rm -rf "$pristine.part"
    say "debootstrap --variant=minbase bookworm from $mirror"
    debootstrap --variant=minbase bookworm "$pristine.part" "$mirror" >>"$log" 2>&1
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
say "a copy of $pristine in $root"
rm -rf "$root"
cp -a "$pristine" "$root"
# The release, its updates and its security updates, as an installed Debian 12
# has them (debootstrap writes the release alone).
if [[ ! -f $root/etc/apt/sources.list.d/debian.sources ]]; then
    rm -f "$root/etc/apt/sources.list"
    cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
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
fi
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mkdir -p "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" && mounted+=("$root/dev/pts")
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"
# What the Debian installer writes and debootstrap does not.
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' "$(hostname)" \
    >"$root/etc/hosts"

say "a clone of $commit in /root/scenegrab"
git clone -q --no-checkout --no-hardlinks "$project" "$root/root/scenegrab"
git -C "$root/root/scenegrab" checkout -q --detach "$commit"

# As a new user types it: root's login environment, no display, no variables
# of this machine's session.
runner=()
[[ -n ${CPUS:-} ]] && runner=(taskset -c "$CPUS")
say "bash scripts/test.sh${CPUS:+ on cores $CPUS}, the output in $work/test.log"
start=$(date +%s)
code=0
"${runner[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb sh -c 'cd /root/scenegrab && bash scripts/test.sh' \
    >"$work/test.log" 2>&1 || code=$?
seconds=$(($(date +%s) - start))
grep -E '^(100% tests passed|[0-9]+% tests passed)|tests failed|^The following tests FAILED|\(Failed\)|\(Timeout\)' \
    "$work/test.log" | tee -a "$log" || true
say "scripts/test.sh ended with $code after $((seconds / 60)) min $((seconds % 60)) s"
exit "$code"
