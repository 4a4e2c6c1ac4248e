#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given number of seconds, one after the other.
# Corpora grow in <build>/corpus/<target>, crashing inputs land in <build>/findings/.
set -euo pipefail

build=${1:?Aufruf: fuzz/run.sh BUILD-ORDNER [SEKUNDEN]}
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Each target's seeds: the files of a folder, or those matching a pattern in it.
declare -A seeds=(
    [fuzz_applicantfile]="$source_dir/fuzz/seeds/applicantfile"
    [fuzz_ledgerfile]="$source_dir/tests/data/ledger"
    [fuzz_ownyearsfile]="$source_dir/fuzz/seeds/ownyearsfile"
    [fuzz_rtfreader]="$source_dir/infotexts"
    [fuzz_statefile]="$source_dir/fuzz/seeds/statefile"
)
declare -A patterns=(
    [fuzz_rtfreader]="*.rtf"
)

mkdir -p "$build/findings"
status=0
for target in fuzz_applicantfile fuzz_ledgerfile fuzz_ownyearsfile fuzz_rtfreader \
    fuzz_statefile; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    find "${seeds[$target]}" -maxdepth 1 -type f -name "${patterns[$target]:-*}" ! -name '*.py' \
        -exec cp {} "$corpus/" \;
    options=()
    # A dictionary of the format's tokens, where there is one, leads the fuzzer past the tokenizer.
    if [ -f "$source_dir/fuzz/$target.dict" ]; then
        options+=(-dict="$source_dir/fuzz/$target.dict")
    fi
    echo "fuzz: $target für ${seconds} s"
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "${options[@]}" "$corpus" >"$build/$target.log" 2>&1; then
        status=1
        echo "fuzz: $target hat einen Fehler gefunden, siehe $build/$target.log und $build/findings/"
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" || true
done
exit $status
