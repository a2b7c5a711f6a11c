#!/usr/bin/env bash
# Runs one libFuzzer target of build-fuzz (see docs/fuzzing.md) for a while, 10 minutes
# unless told, at the lowest priority. Its corpus grows in $FUZZ_WORK/<target>/corpus,
# seeded from the target's seeds and the inputs that broke a parser before; an input that
# breaks it now lands in $FUZZ_WORK/<target>/crashes.
# Usage: scripts/fuzz.sh TARGET [SECONDS]   (TARGET: defaults, groups, search_cache, ...)
set -euo pipefail
target=$1
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
work=${FUZZ_WORK:-/tmp/tenvo-fuzz}/$target
mkdir -p "$work/corpus" "$work/crashes"
seeds=("$root/tests/fuzz/${target}_corpus" "$root/tests/fixtures/found")
# Tag attributes are property lists too.
if [ "$target" = defaults ]; then seeds+=("$root/tests/fuzz/tags_corpus"); fi
cd "$work"
# Undefined behaviour stops the run like a memory error does. The timeout is generous: the
# machines it runs on are shared.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec nice -n 19 "$build/tests/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 \
  -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/crashes/" \
  "$work/corpus" "${seeds[@]}"
