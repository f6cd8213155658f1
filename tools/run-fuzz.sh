#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (preset "fuzz", target fuzz_all) and
# runs each one briefly: HALBROOK_FUZZ_SECONDS each, default 20. Seeds come
# from tests/fuzz/seeds/<target>/. Does nothing while no target exists.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${HALBROOK_FUZZ_SECONDS:-20}"
[ -f "$root/tests/fuzz/CMakeLists.txt" ] || exit 0
"$root/tools/setup.sh" fuzz fuzz_all
shopt -s nullglob
status=0
for t in "$root"/build/fuzz/bin/fuzz_*; do
  name="$(basename "$t")"
  corpus="$root/build/fuzz/corpus/$name"
  log="$root/build/fuzz/$name.log"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$name" ] && seeds=("$root/tests/fuzz/seeds/$name")
  if "$t" -max_total_time="$seconds" -artifact_prefix="$root/build/fuzz/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz: $name ran ${seconds}s without a failure ($(grep -c '' "$log") log lines)"
  else
    echo "fuzz: $name FAILED:"
    tail -n 60 "$log"
    status=1
  fi
done
exit $status
