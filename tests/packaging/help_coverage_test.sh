#!/usr/bin/env bash
# Every option that `scenegrab-batch --help` names is documented in its man page
# and offered by its bash completion.
#   help_coverage_test.sh PROGRAM MAN_PAGE_SOURCE COMPLETION_FILE
set -uo pipefail
program=$1 page=$2 completion=$3

help=$("$program" --help) || { echo "FAIL: $program --help"; exit 1; }
mapfile -t options < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
if ((${#options[@]} < 3)); then
    echo "FAIL: found only ${options[*]} in the usage text:"
    echo "$help"
    exit 1
fi

source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1
COMP_WORDS=(scenegrab-batch --)
COMP_CWORD=1
COMP_LINE="scenegrab-batch --"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
_scenegrab_batch scenegrab-batch -- scenegrab-batch
offered=" ${COMPREPLY[*]} "

failures=0
for option in "${options[@]}"; do
    grep -qF -- "*$option*" "$page" || { echo "FAIL: the man page does not document $option"; failures=$((failures + 1)); }
    [[ $offered == *" $option "* ]] || { echo "FAIL: the completion does not offer $option"; failures=$((failures + 1)); }
done
((failures == 0)) || exit 1
echo "the man page and the completion know ${options[*]}"
