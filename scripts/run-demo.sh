#!/usr/bin/env bash
# Builds Scenegrab and runs it against the bundled demo gateway, a stand-in EOS
# Data Gateway on this machine's loopback interface (127.0.0.1 only).
#
# Everything the demo keeps lives in build/demo: the settings (hosts.ini, the
# demo login, the working folder), the embedded browser's data, the working
# folder with a saved listing of 8 scenes, and the gateway's request log. Your
# own settings are never read or written.
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) the desktop program opens.
# Without one, the same batch runs headless through scenegrab-batch and its
# progress is shown here.
#
#   bash scripts/run-demo.sh             build, then run the demo
#   SCENES=20 bash scripts/run-demo.sh   a longer listing
#   MODE=stac bash scripts/run-demo.sh   search the demo gateway's STAC API into the
#                                        working folder, then fetch its items' browse images
#   MODE=stac CATALOGUE=cmr bash scripts/run-demo.sh
#                                        the same on the second catalogue, in NASA CMR-STAC
#                                        shapes, whose images sit behind an Earthdata-Login-
#                                        like login; its ~/.netrc is build/demo/home/.netrc
#                                        (the programs run with HOME=build/demo/home).
#                                        LOGIN=0 serves its images without the login.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scenes=${SCENES:-8}
mode=${MODE:-gateway}
case $mode in
  gateway | stac) ;;
  *)
    echo "MODE is gateway (the default) or stac, not \"$mode\"" >&2
    exit 2
    ;;
esac
catalogue=${CATALOGUE:-demo}
case $catalogue in
  demo | cmr) ;;
  *)
    echo "CATALOGUE is demo (the default) or cmr, not \"$catalogue\"" >&2
    exit 2
    ;;
esac
if [ "$catalogue" = cmr ] && [ "$mode" != stac ]; then
  echo "CATALOGUE=cmr goes with MODE=stac" >&2
  exit 2
fi
login=${LOGIN:-1}
case $login in
  0 | 1) ;;
  *)
    echo "LOGIN is 1 (the default) or 0, not \"$login\"" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build
cmake --build build -j "$jobs"

bin=$root/build/bin
demo=$root/build/demo
config=$demo/config
work=$demo/work
mkdir -p "$demo"

gateway_pid=
program_pid=
stop_processes() {
  local pid
  for pid in $program_pid $gateway_pid; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  program_pid=
  gateway_pid=
}
trap stop_processes EXIT
trap 'exit 130' INT TERM

# Runs a program in the background and waits for it, so that an interrupt
# reaches this script at once (and ends the program and the gateway).
run_program() {
  "$@" &
  program_pid=$!
  local code=0
  wait "$program_pid" || code=$?
  program_pid=
  return "$code"
}

# A password for this run only: the gateway asks for it, the program stores it sealed.
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')

# The second catalogue's login: its own password for this run, which only the
# demo's own ~/.netrc (build/demo/home/.netrc) holds.
login_args=()
if [ "$catalogue" = cmr ] && [ "$login" = 1 ]; then
  login_password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  login_args=(--stac-login --login-user demo --login-password "$login_password" --log-cookies)
fi

rm -f "$demo/port"
"$bin/demo-gateway" --port 0 --port-file "$demo/port" --user demo --password "$password" \
  --log "$demo/requests.log" --scenes "$scenes" "${login_args[@]}" >"$demo/gateway.out" 2>"$demo/gateway.err" &
gateway_pid=$!
for _ in $(seq 1 200); do
  [ -s "$demo/port" ] && break
  if ! kill -0 "$gateway_pid" 2>/dev/null; then
    echo "The demo gateway did not start:" >&2
    cat "$demo/gateway.err" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$demo/port" ]; then
  echo "The demo gateway did not report its port." >&2
  exit 1
fi
port=$(cat "$demo/port")

# Fresh settings for the demo: the hosts of the demo gateway, the working
# folder the folder chooser starts in, then the login.
rm -rf "$config"
mkdir -p "$config/Scenegrab"
chmod 700 "$config" "$config/Scenegrab"
cat >"$config/Scenegrab/hosts.ini" <<EOF
; Written by scripts/run-demo.sh: the demo gateway on 127.0.0.1:$port.
[Gateways]
ASF=imswelcome.localhost:$port
DLR=ims.dlr.localhost:$port
EDC=edcimswww.localhost:$port
EOSDIS=www.nasaweb.localhost:$port
GSFC=delenn.localhost:$port
JPL=
LARC=redhook.larc.localhost:$port
NSIDC=nsidc.localhost:$port

[Pages]
ResetPageUrl=http://landsat7.localhost:$port

[Welcome]
; ASF's welcome page is opened on port 8000, where nothing listens in the demo.
ASF=imswelcome.localhost
DLR=ims.dlr.localhost:$port
EDC=edcimswww.localhost:$port
EOSDIS=www.nasaweb.localhost:$port
GSFC=delenn.localhost:$port
LARC=redhook.larc.localhost:$port
NSIDC=nsidc.localhost:$port
Author=scenegrab.localhost:$port
EOF

rm -rf "$work"
mkdir -p "$work"
quoted_work=$(printf '%s' "$work/" | sed 's/\\/\\\\/g; s/"/\\"/g')
cat >"$config/Scenegrab/Scenegrab.conf" <<EOF
[Directories]
Workfolder="$quoted_work"
EOF

export XDG_CONFIG_HOME=$config
if [ "$catalogue" = cmr ]; then
  # libcurl reads ~/.netrc, so the programs get a home of the demo's own; the
  # user's real ~/.netrc is never read or written. An X display keeps its
  # authority file from the real home.
  if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then
    export XAUTHORITY=$HOME/.Xauthority
  fi
  home=$demo/home
  rm -rf "$home"
  mkdir -p "$home"
  chmod 700 "$home"
  if [ "$login" = 1 ]; then
    (umask 077 && printf 'machine urs.localhost login demo password %s\n' "$login_password" >"$home/.netrc")
  fi
  export HOME=$home
fi
export XDG_DATA_HOME=$demo/data
export XDG_CACHE_HOME=$demo/cache

printf '%s\n' "$password" | "$bin/scenegrab-batch" --login EDC demo >/dev/null

if [ "$mode" = stac ] && [ "$catalogue" = cmr ]; then
  # The second catalogue: CMR-STAC's layout (a root catalogue, the provider's
  # API below it) and its items' shapes; the images on data.localhost.
  stac_api=http://127.0.0.1:$port/cmr-stac/DEMOCLOUD
  "$bin/scenegrab-batch" --stac-search "$stac_api" --collection demo-cmr --limit 5 "$work"
  if [ "$login" = 1 ]; then
    login_text="behind a login. A request without the session cookie is sent to
          http://urs.localhost:$port/oauth/authorize, which takes user \"demo\" and this
          run's password (Basic) from the demo's own $home/.netrc,
          then back through data.localhost's /urs_callback, which sets the cookie.
          The request log shows each request's Host, Authorization and Cookie: the
          login's Authorization belongs at urs.localhost only."
  else
    login_text="without a login (LOGIN=0)."
  fi
  cat <<EOF

Scenegrab demo, STAC archive in CMR-STAC shapes
  STAC API: $stac_api (127.0.0.1 only; the root catalogue is
            http://127.0.0.1:$port/cmr-stac), $scenes items of collection demo-cmr, 5 a page
  Images: on http://data.localhost:$port,
          $login_text
  Working folder: $work/
                with stac-items.geojson of $scenes items, written by
                scenegrab-batch --stac-search $stac_api --collection demo-cmr --limit 5 $work
EOF
elif [ "$mode" = stac ]; then
  # The STAC path: a search of the demo archive writes stac-items.geojson,
  # which the folder then reads as its listing.
  stac_api=http://127.0.0.1:$port/stac
  "$bin/scenegrab-batch" --stac-search "$stac_api" --collection landsat-7-demo --limit 5 "$work"
  cat <<EOF

Scenegrab demo, STAC archive
  STAC API: $stac_api (127.0.0.1 only), $scenes Landsat-7 items, 5 a page
  Working folder: $work/
                with stac-items.geojson of $scenes items, written by
                scenegrab-batch --stac-search $stac_api --collection landsat-7-demo --limit 5 $work
EOF
else
  "$bin/demo-gateway" --write-listing "$work/EOS Data Gateway Listing.htm" --centre EDC --version 3.6.2 \
    --scenes "$scenes" --port "$port"

  cat <<EOF

Scenegrab demo
  Demo gateway: EDC at http://edcimswww.localhost:$port (127.0.0.1 only), user "demo",
                a password made for this run and stored sealed in build/demo/config
  Working folder: $work/
                with "EOS Data Gateway Listing.htm" of $scenes scenes
EOF
fi

status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ "$mode" = stac ]; then
    # A STAC folder's images come through the URL fetcher: no browser to enlarge.
    watch='Tick "Show image in separate window" to see each image arrive.
  "Search a STAC archive..." searches the same API ('"$stac_api"') from the window:
  its Collections button lists the API'"'"'s collections.'
  else
    watch='Tick "Enlarge Webbrowser window" to watch the embedded browser walk the gateway'"'"'s
  pages, and "Show image in separate window" to see each image arrive.'
  fi
  cat <<EOF

In the Scenegrab window:
  1. press "..." beside the working folder box and confirm the folder it offers,
  2. press "Begin".
  $watch
  The program paces itself: about 6 seconds per image from the gateway, 1 second from
  the STAC archive.
  Close the window to end the demo; the demo gateway stops with it.

EOF
  run_program "$bin/scenegrab" || status=$?
else
  cat <<EOF

No display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.
Running the same batch headless instead: scenegrab-batch $work/
The program paces itself: about 6 seconds per image from the gateway, 1 second from
the STAC archive.

EOF
  QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.webenginecontext.debug=false;qt.webenginecontext.info=false" \
    run_program "$bin/scenegrab-batch" "$work" || status=$?
  echo
  echo "Images in $work/:"
  (cd "$work" && ls -1 -- *.jpg 2>/dev/null) || echo "  (none)"
fi

echo "The gateway's request log: $demo/requests.log"
exit "$status"
