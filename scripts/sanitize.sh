#!/usr/bin/env bash
# The sanitizer job: builds the "sanitize" preset (clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets) into build-sanitize/, then runs every test there,
# each fuzz target for KEELGUARD_FUZZ_SECONDS (default 60) from its seed corpus in tests/fuzz/corpus,
# and a 900 s bot game that must end with its report and no error line. Any finding fails the job;
# a fuzz crash leaves its input in build-sanitize/fuzz/. The fuzzers start from a fixed random seed
# (KEELGUARD_FUZZ_SEED, default 1), so a slower machine runs a prefix of the same search; 0 picks a
# new seed each run, for longer searches by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzSeconds=${KEELGUARD_FUZZ_SECONDS:-60}
fuzzSeed=${KEELGUARD_FUZZ_SEED:-1}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake --preset sanitize ${KEELGUARD_WERROR+"-DKEELGUARD_WERROR=$KEELGUARD_WERROR"} >/dev/null
cmake --build --preset sanitize
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"

work=build-sanitize/fuzz
for target in Record Content; do
  corpus=tests/fuzz/corpus/${target,,}
  rm -rf "$work/$target" && mkdir -p "$work/$target"
  if ! build-sanitize/kg_fuzz_$target -max_total_time="$fuzzSeconds" -seed="$fuzzSeed" -max_len=16384 -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/$target" "$corpus" >"$work/$target.log" 2>&1; then
    echo "fuzz $target: found a failure; the end of its log ($work/$target.log):" >&2
    tail -n 60 "$work/$target.log" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target.log")
  echo "fuzz $target: $runs inputs in ${fuzzSeconds} s ($speed per second), no failure"
done

bench/soak.sh build-sanitize/keelguard 900
