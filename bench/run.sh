#!/usr/bin/env bash
# Runs every benchmark of the project and prints one table: each figure beside its goal.
#
#   bench/run.sh [--build DIR] [--quick]
#
# DIR (default: build) is configured with benchmarks on and the benchmark targets are built
# when missing. --quick runs every benchmark shorter, for a first look; goals are judged on the
# full run. The raw output of each benchmark is kept in DIR/bench-results/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
quick=0
while (($#)); do
  case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --quick) quick=1; shift ;;
    -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench/run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -DTB_BENCH=ON >/dev/null
elif ! grep -q '^TB_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake "$build" -DTB_BENCH=ON >/dev/null
fi
cmake --build "$build" -j8 --target tottlebear engine_bench verify_bench services_load rooms_load >/dev/null

out=$build/bench-results
mkdir -p "$out"
if ((quick)); then
  rooms_seconds=5 services=(--players 10000 --seconds 2) repeats=1
else
  rooms_seconds=20 services=(--players 100000 --seconds 5) repeats=3
fi

rows=()
# row NAME FIGURE GOAL VERDICT
row() { rows+=("$1|$2|$3|$4"); }
# judge VALUE OP LIMIT: "yes" or "NO"
judge() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN { ok = (op == "<=") ? (v <= l) : (v >= l); print (ok ? "yes" : "NO") }'; }
# field FILE KEY: a key=value of the rooms_load summary line
field() { sed -n 's/^summary: .*[ ]'"$2"'=\([^ ]*\).*/\1/p' "$1"; }

echo "running the headless run ($repeats x bench/scenarios/run_10min.scn) ..." >&2
best_fps=0
for ((i = 0; i < repeats; i++)); do
  "$build/src/tottlebear" --headless --scenario "$root/bench/scenarios/run_10min.scn" --stats >"$out/headless.txt" 2>&1
  fps=$(sed -n 's/^stats: .*, \([0-9.]*\) frames\/s.*/\1/p' "$out/headless.txt")
  best_fps=$(awk -v a="$best_fps" -v b="${fps:-0}" 'BEGIN { print (b > a ? b : a) }')
done
us=$(awk -v f="$best_fps" 'BEGIN { printf "%.1f", (f > 0 ? 1e6 / f : 0) }')
row "headless run_10min.scn (best of $repeats)" "$(printf '%.0f' "$best_fps") frames/s" ">= 40000 frames/s" \
  "$(judge "$best_fps" ">=" 40000)"
row "headless run_10min.scn, per frame" "$us us" "<= 25 us" "$(judge "$us" "<=" 25)"

echo "running engine_bench ..." >&2
"$build/bench/engine_bench" --benchmark_min_time=$((quick ? 0 : 1))s >"$out/engine_bench.txt" 2>&1 ||
  "$build/bench/engine_bench" >"$out/engine_bench.txt" 2>&1
while read -r name time unit _; do
  row "engine_bench $name" "$time $unit" "-" "-"
done < <(grep '^BM_' "$out/engine_bench.txt")

echo "running verify_bench (the server's check of a ten-minute run, median of 10) ..." >&2
"$build/bench/verify_bench" >"$out/verify_bench.txt" 2>&1 || true
verify_ms=$(sed -n 's/^BM_VerifyTenMinuteRun.*_median *\([0-9.]*\) ms.*/\1/p' "$out/verify_bench.txt")
if [[ -n $verify_ms ]]; then
  row "verify a ten-minute run (median of 10)" "$verify_ms ms" "< 1000 ms" "$(judge "$verify_ms" "<=" 999.999)"
else
  row "verify a ten-minute run (median of 10)" "no figure (see $out/verify_bench.txt)" "< 1000 ms" "NO"
fi
while read -r name time unit _; do
  row "verify_bench $name" "$time $unit" "-" "-"
done < <(grep -E '^BM_(VerifyStartUp|DecodeTenMinute).*_median' "$out/verify_bench.txt")

echo "running services_load ${services[*]} ..." >&2
"$build/bench/services_load" "${services[@]}" >"$out/services_load.txt" 2>&1 || true
services_row() {  # PHASE GOAL_RATE GOAL_P99
  local line rate p99
  line=$(grep "^$1 " "$out/services_load.txt" | head -1) || true
  rate=$(sed -n 's/.* \([0-9.]*\) req\/s.*/\1/p' <<<"$line")
  p99=$(sed -n 's/.*p99 *\([0-9.]*\) ms.*/\1/p' <<<"$line")
  if [[ -z $rate ]]; then
    row "services $1" "no figure (see $out/services_load.txt)" "$2 / $3" "NO"
    return
  fi
  if [[ $2 != - ]]; then
    row "services $1, rate" "$rate req/s" ">= $2 req/s" "$(judge "$rate" ">=" "$2")"
  else
    row "services $1, rate" "$rate req/s" "-" "-"
  fi
  if [[ $3 != - ]]; then
    row "services $1, p99" "$p99 ms" "<= $3 ms" "$(judge "$p99" "<=" "$3")"
  else
    row "services $1, p99" "$p99 ms" "-" "-"
  fi
}
services_row "leaderboard top 25" - 10
services_row "leaderboard any page" - 10
services_row "score reports" - -
services_row "score reports, new best" 5000 10

echo "running rooms_load (2000 and 4000 players, and the relay yardstick) ..." >&2
"$build/bench/rooms_load" --clients 2000 --threads 4 --seconds "$rooms_seconds" >"$out/rooms_2000.txt" 2>&1
"$build/bench/rooms_load" --clients 2000 --threads 4 --seconds "$rooms_seconds" --relay >"$out/rooms_relay.txt" 2>&1
"$build/bench/rooms_load" --clients 4000 --threads 4 --seconds "$rooms_seconds" >"$out/rooms_4000.txt" 2>&1
r=$out/rooms_2000.txt
row "rooms 2000 players, property echo p99" "$(field "$r" echo_p99_ms) ms" "<= 5 ms" \
  "$(judge "$(field "$r" echo_p99_ms)" "<=" 5)"
row "rooms 2000 players, server thread" "$(awk -v c="$(field "$r" server_cpu)" 'BEGIN { printf "%.0f", c * 100 }')% of a core" \
  "one core" "$(judge "$(field "$r" server_cpu)" "<=" 1)"
row "rooms 2000 players, breakdown p99" \
  "decode $(field "$r" decode_p99_ms) / batching $(field "$r" batching_p99_ms) / flush $(field "$r" flush_p99_ms) ms" "-" "-"
ratio=$(awk -v a="$(field "$r" cpu_us_per_msg)" -v b="$(field "$out/rooms_relay.txt" cpu_us_per_msg)" \
  'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
row "rooms CPU per message / ENet relay" \
  "${ratio}x ($(field "$r" cpu_us_per_msg) vs $(field "$out/rooms_relay.txt" cpu_us_per_msg) us)" "<= 1.2x" \
  "$(judge "$ratio" "<=" 1.2)"
r=$out/rooms_4000.txt
joined=$(field "$r" joined)
row "rooms 4000 players, server thread" "$(awk -v c="$(field "$r" server_cpu)" 'BEGIN { printf "%.0f", c * 100 }')% of a core, $joined joined" \
  "< 90%, all joined" "$([[ $joined == 4000 ]] && judge "$(field "$r" server_cpu)" "<=" 0.9 || echo NO)"
row "rooms 4000 players, property echo p99" "$(field "$r" echo_p99_ms) ms" "-" "-"

printf '\n%-48s %-44s %-20s %s\n' "Benchmark" "Figure" "Goal" "Met"
printf '%-48s %-44s %-20s %s\n' "---------" "------" "----" "---"
for r in "${rows[@]}"; do
  IFS='|' read -r name figure goal verdict <<<"$r"
  printf '%-48s %-44s %-20s %s\n' "$name" "$figure" "$goal" "$verdict"
done
echo
echo "Load on this machine while measuring: $(cut -d' ' -f1-3 /proc/loadavg) (on $(nproc) cores); raw output in $out/"
