#!/usr/bin/env bash
# Builds the Debian package from the build tree, as `cpack -G DEB` does, and
# checks its name, what it installs, and its Depends line, that the packaged
# scenegrab-batch starts its packaged browser module, and, where lintian is
# installed, that lintian finds neither an error nor a warning in it. Needs
# neither root nor the network.
#   package_test.sh CPACK BUILD_DIR OUT_DIR VERSION ENGINE_MODULE LISTING
# ENGINE_MODULE is the browser module's installed path, LISTING a saved listing.
set -uo pipefail
cpack=$1 build=$2 out=$3 version=$4 module=$5 listing=$6

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack did not make the package"
    exit 1
fi
deb="$out/scenegrab_${version}_amd64.deb"
if [[ ! -f $deb ]]; then
    ls -l "$out"
    echo "FAIL: no $deb"
    exit 1
fi

# The control fields.
[[ $(dpkg-deb -f "$deb" Package) == scenegrab ]] || fail "package name $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
[[ $(dpkg-deb -f "$deb" Architecture) == amd64 ]] || fail "architecture $(dpkg-deb -f "$deb" Architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# xdg-utils is named by hand; the libraries come from the programs themselves,
# each with its lowest version, the web engine's helper process with them.
[[ ", $depends," == *", xdg-utils,"* ]] || fail "Depends lacks xdg-utils"
[[ ", $depends," == *", ca-certificates,"* ]] || fail "Depends lacks ca-certificates"
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6webenginecore6 libqt6webenginewidgets6 \
    libqt6webenginecore6-bin libcurl4 libsodium23; do
    [[ ", $depends," =~ ", $library (>= "[^\)]+")," ]] ||
        fail "Depends lacks $library with its version"
done

# The files.
mapfile -t files < <(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' | sort)
printf '%s\n' "${files[@]}" >"$out/files.txt"
expected=(
    /usr/bin/scenegrab
    /usr/bin/scenegrab-batch
    "$module"
    /usr/share/applications/scenegrab.desktop
    /usr/share/metainfo/org.example.scenegrab.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/scenegrab.svg
    /usr/share/man/man1/scenegrab.1.gz
    /usr/share/man/man1/scenegrab-batch.1.gz
    /usr/share/bash-completion/completions/scenegrab-batch
    /usr/share/bash-completion/completions/scenegrab
    /usr/share/doc/scenegrab/copyright
    /usr/share/doc/scenegrab/changelog.gz
    /usr/share/scenegrab/translations/scenegrab_en.qm
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/scenegrab.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" "$out/files.txt" || fail "the package lacks $file"
done
# Nothing else: no demo gateway, no tests, no benchmarks.
for file in "${files[@]}"; do
    printf '%s\n' "${expected[@]}" | grep -qxF "$file" || fail "the package holds $file, which it should not"
done

# What the files hold.
tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
for program in scenegrab scenegrab-batch; do
    kind=$(file -b "$tree/usr/bin/$program")
    [[ $kind == ELF*executable* || $kind == ELF*pie* ]] || fail "$program is not a program: $kind"
    [[ $kind == *", stripped"* ]] || fail "$program is not stripped: $kind"
    shown=$("$tree/usr/bin/$program" --version 2>&1)
    [[ $shown == "$program $version" ]] || fail "$program --version says \"$shown\", the package is $version"
    page=$(gzip -dc "$tree/usr/share/man/man1/$program.1.gz") || fail "$program.1.gz does not unpack"
    [[ $page == *".TH \"$program\" \"1\""* ]] || fail "$program.1.gz is not the man page of $program(1)"
done
kind=$(file -b "$tree$module")
[[ $kind == "ELF 64-bit LSB shared object"*", stripped" ]] || fail "the browser module is $kind"
nm -D --defined-only "$tree$module" | grep -qw sg_create_webengine || fail "the browser module lacks its entry point"
for size in 16 48 256; do
    kind=$(file -b "$tree/usr/share/icons/hicolor/${size}x${size}/apps/scenegrab.png")
    [[ $kind == "PNG image data, $size x $size,"* ]] || fail "the ${size}x${size} icon is $kind"
done
grep -qF "<release version=\"$version\"" "$tree/usr/share/metainfo/org.example.scenegrab.metainfo.xml" ||
    fail "the metainfo does not name release $version"
grep -qx 'Icon=scenegrab' "$tree/usr/share/applications/scenegrab.desktop" || fail "the desktop entry names another icon"
appstreamcli validate-tree --no-net --strict "$tree" || fail "appstreamcli validate-tree"
bash -n "$tree/usr/share/bash-completion/completions/scenegrab-batch" || fail "the completion is no bash script"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$tree/usr/share/doc/scenegrab/copyright" || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$tree/usr/share/doc/scenegrab/copyright" || fail "the copyright file names no GPL-3+"
entry=$(gzip -dc "$tree/usr/share/doc/scenegrab/changelog.gz" | head -1)
[[ $entry == "scenegrab ($version) "* ]] || fail "the changelog's last entry is \"$entry\", not of $version"
# No maintainer scripts: the package installs no library into the linker's path.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./$|^\./(control|md5sums)$' | paste -sd' ')
[[ -z $scripts ]] || fail "the package has control files $scripts"

# Debian's own checks, where lintian is installed: no error, no warning.
if command -v lintian >/dev/null; then
    if ! lintian --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1; then
        cat "$out/lintian.txt"
        fail "lintian finds errors or warnings in the package"
    fi
else
    echo "lintian is not installed: the package's Debian checks are left out"
fi

# The packaged scenegrab-batch finds the packaged browser module beside it and
# starts the engine at its first browser operation. The reset page refuses at
# once, and the run is ended as soon as it starts, before any other request.
run="$out/run"
mkdir -p "$run/config/Scenegrab" "$run/work" "$run/ld"
printf '[Pages]\nResetPageUrl=http://127.0.0.1:9/\n' >"$run/config/Scenegrab/hosts.ini"
cp "$listing" "$run/work/EOS Data Gateway Listing.htm"
XDG_CONFIG_HOME="$run/config" LD_DEBUG=files LD_DEBUG_OUTPUT="$run/ld/trace" \
    timeout 60 "$tree/usr/bin/scenegrab-batch" "$run/work" >"$run/out.txt" 2>"$run/err.txt" &
batch=$!
for _ in $(seq 1 300); do
    grep -q 'URLs Collected' "$run/err.txt" && break
    sleep 0.1
done
kill -TERM "$batch" 2>/dev/null
wait "$batch"
loaded=$(cat "$run/ld/"trace* 2>/dev/null)
modules=$(grep -o 'file=[^ ]*scenegrab-webengine\.so' <<<"$loaded" | cut -d= -f2- | sort -u | xargs -r realpath -m)
if [[ $modules != "$(realpath -m "$tree$module")" ]]; then
    cat "$run/err.txt"
    fail "the packaged scenegrab-batch loaded \"$modules\", not the packaged $module"
fi
[[ $loaded == *"libQt6WebEngineCore"* ]] || fail "the packaged browser module did not start Qt WebEngine"

if ((failures > 0)); then
    echo "$failures checks of the package failed"
    exit 1
fi
echo "the package $deb holds what it should"
