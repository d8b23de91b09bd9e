#!/usr/bin/env bash
# The man page and the bash completion of a program (scenegrab-batch,
# scenegrab) know exactly the options its --help names: every one documented
# and offered, none that the program does not take.
#   help_coverage_test.sh PROGRAM MAN_PAGE_SOURCE COMPLETION_FILE
set -uo pipefail
program=$1 page=$2 completion=$3
name=$(basename "$program")
function=_${name//-/_}

help=$("$program" --help) || { echo "FAIL: $program --help"; exit 1; }
mapfile -t options < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
if ((${#options[@]} < 2)); then
    echo "FAIL: found only ${options[*]} in the usage text:"
    echo "$help"
    exit 1
fi
# --help names itself only as -h in the usage lines it prints.
known=" ${options[*]} --help "

source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1
COMP_WORDS=("$name" --)
COMP_CWORD=1
COMP_LINE="$name --"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
"$function" "$name" -- "$name"
offered=" ${COMPREPLY[*]} "

failures=0
for option in "${options[@]}"; do
    grep -qF -- "*$option*" "$page" || { echo "FAIL: the man page does not document $option"; failures=$((failures + 1)); }
    [[ $offered == *" $option "* ]] || { echo "FAIL: the completion does not offer $option"; failures=$((failures + 1)); }
done
for option in $(grep -oE -- '\*--[a-z][a-z-]*' "$page" | tr -d '*' | sort -u); do
    [[ $known == *" $option "* ]] || { echo "FAIL: the man page documents $option, which --help does not name"; failures=$((failures + 1)); }
done
for option in $offered; do
    [[ $known == *" $option "* ]] || { echo "FAIL: the completion offers $option, which --help does not name"; failures=$((failures + 1)); }
done
((failures == 0)) || exit 1
echo "the man page and the completion know ${options[*]}"
