#!/usr/bin/env bash
# The bash completion of scenegrab-batch, word by word: a table of command
# lines and what a Tab offers after each.
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$1

source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir alpha beta
touch notes.txt run.json sheet.pdf sheet.png scenes.csv timeline.svg

# What a Tab at the end of LINE offers, sorted, on one line.
offers() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _scenegrab_batch scenegrab-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd' '
}

failures=0
while IFS='|' read -r line expected; do
    [[ -z $line ]] && continue
    line=${line%"${line##*[! ]}"}  # the table pads the command line with blanks
    [[ $line == *'<SP>' ]] && line="${line%<SP>} "
    expected=${expected# }
    got=$(offers "$line")
    if [[ $got != "$expected" ]]; then
        printf 'FAIL "%s": offered "%s", expected "%s"\n' "$line" "$got" "$expected"
        failures=$((failures + 1))
    fi
done <<'TABLE'
scenegrab-batch --l                       | --limit --list --login
scenegrab-batch --e                       | --engine --export-csv
scenegrab-batch --m                       | --map --mark --max-cloud --max-items --missing
scenegrab-batch --mark<SP>                |
scenegrab-batch --mark 3=keep<SP>         | alpha beta
scenegrab-batch --login<SP>               | ASF DLR EDC EOSDIS GSFC JPL LARC NSIDC
scenegrab-batch --login E                 | EDC EOSDIS
scenegrab-batch --login ed                | edc
scenegrab-batch --login EDC<SP>           |
scenegrab-batch --login EDC anna<SP>      |
scenegrab-batch<SP>                       | alpha beta
scenegrab-batch al                        | alpha
scenegrab-batch --list --from 3<SP>       | alpha beta
scenegrab-batch --stac-search u<SP>       | alpha beta
scenegrab-batch --from<SP>                |
scenegrab-batch --to=                     |
scenegrab-batch alpha<SP>                 |
scenegrab-batch --engine<SP>              | browser fetcher
scenegrab-batch --engine=f                | fetcher
scenegrab-batch --report<SP>              | alpha beta run.json
scenegrab-batch --export-csv<SP>          | alpha beta scenes.csv
scenegrab-batch --export-csv out.csv<SP>  | alpha beta
scenegrab-batch --contact-sheet<SP>       | alpha beta sheet.pdf sheet.png
scenegrab-batch --contact-sheet s.pdf b   | beta
scenegrab-batch --contact-sheet=sh        | sheet.pdf sheet.png
scenegrab-batch --contact-sheet=s.pdf b   | beta
scenegrab-batch --export-csv=sc           | scenes.csv
scenegrab-batch --report=r                | run.json
scenegrab-batch --suggest<SP>             | month season year
scenegrab-batch --timeline<SP>            | alpha beta sheet.pdf sheet.png timeline.svg
scenegrab-batch --timeline t.svg b        | beta
scenegrab-batch --map<SP>                 | alpha beta sheet.pdf sheet.png timeline.svg
scenegrab-batch --map m.png b             | beta
scenegrab-batch --suggest=s               | season
scenegrab-batch --export-csv o.csv --suggest year<SP> | alpha beta
scenegrab-batch -- --l                    |
TABLE

if ((failures > 0)); then
    echo "$failures completion cases failed"
    exit 1
fi
echo "every completion case passed"
