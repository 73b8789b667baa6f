#!/usr/bin/env bash
# tanko-struk --printer Q FILE against lp -d Q -o raw with the same bytes, on
# a private scheduler of its own (scripts/lib/cups-rig.sh): the whole process
# of each, wall and CPU time, in rounds run one after the other (A B C A B C
# ...) so that all see the same load, each on an idle scheduler, and the
# median of the rounds' ratios.
# Then the same again once the scheduler knows EXTRA more queues, to show
# whether the command's cost grows with the number of queues (lp's does not).
#
#   bench/struk_vs_lp.sh [ROUNDS [EXTRA [MODEL]]]    (defaults 21, 2000, F1-A)
#
# As root, after a build (TANKO_BUILD names another build folder, TANKO_STRUK
# another command to measure). It prints
# figures and judges nothing.
#
# The command records each receipt in its journal before sending it, and the
# journal syncs its file to disk (lp records nothing): on a busy disk those
# syncs are much of the difference. TANKO_JOURNAL=/dev/shm/bench.db puts the
# journal in memory to tell the two apart.
#
# Beside lp runs the floor under any program on Qt Core (bench/qt_floor.cpp):
# it loads and sets up Qt Core and sends the same bytes in as few requests as
# lp, and nothing more. tanko-struk/floor is what the command adds of its own;
# floor/lp is what loading Qt Core costs.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-21} extra=${2:-2000} model=${3:-F1-A}
build=${TANKO_BUILD:-$root/build}
struk=${TANKO_STRUK:-$build/bin/tanko-struk}
floor=$build/bench/tanko_bench_qt_floor
data=$root/tests/windows/purchase.str
for program in "$struk" "$floor"; do
  [ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
done

source "$root/scripts/lib/cups-rig.sh"
work=
cleanup() { rig_stop; [ -n "$work" ] && rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
rig_start "$build/tests/tanko_capture_server" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/tanko-bench.XXXXXX") || exit 1
read -r queue _ <<<"$TANKO_TEST_PRINTERS"

# The bytes lp sends are the command's own.
"$struk" --model "$model" --output "$work/receipt.bin" "$data" || exit 1

# Until the scheduler has no job left on the queue: a job just handed over
# is still being printed for some 20-40 ms, and the next run would share the
# scheduler with it. Each run starts on an idle scheduler, whichever ran
# before it.
idle() {
  local tries=500
  while [ -n "$(lpstat -o "$queue" 2>/dev/null)" ] && ((tries-- > 0)); do sleep 0.005; done
}

# Runs the remaining words once and appends "wall user sys" (seconds) to $1:
# wall time to the microsecond, CPU time as bash's time gives it (1 ms).
timed() {
  local out=$1; shift
  local TIMEFORMAT='%3U %3S' start end cpu
  idle
  start=$EPOCHREALTIME
  { time "$@" >/dev/null 2>&1; } 2>"$work/cpu"
  end=$EPOCHREALTIME
  read -r cpu <"$work/cpu"
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }') $cpu" >>"$out"
}

# One round: a warm-up of each, then ROUNDS rounds of the three; prints the
# medians, and the medians of each round's ratios.
round() {
  local label=$1 a=$work/a.$2 b=$work/b.$2 c=$work/c.$2 i
  : >"$a"; : >"$b"; : >"$c"
  timed /dev/null "$struk" --model "$model" --printer "$queue" "$data"
  timed /dev/null lp -d "$queue" -o raw "$work/receipt.bin"
  timed /dev/null "$floor" "$queue" "$work/receipt.bin"
  for ((i = 0; i < rounds; i++)); do
    timed "$a" "$struk" --model "$model" --printer "$queue" "$data"
    timed "$b" lp -d "$queue" -o raw "$work/receipt.bin"
    timed "$c" "$floor" "$queue" "$work/receipt.bin"
  done
  paste -d' ' "$a" "$b" "$c" | awk -v label="$label" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j-1] > v[j]; j--) { t = v[j]; v[j] = v[j-1]; v[j-1] = t }
      return n % 2 ? v[(n+1)/2] : (v[n/2] + v[n/2+1]) / 2
    }
    function ratio(x, y) { return y > 0 ? x / y : 0 }
    { n++; aw[n] = $1; bw[n] = $4; cw[n] = $7; ac[n] = $2 + $3; bc[n] = $5 + $6; cc[n] = $8 + $9
      rw[n] = ratio($1, $4); rc[n] = ratio(ac[n], bc[n]); fw[n] = ratio($7, $4); sw[n] = ratio($1, $7) }
    END {
      printf "%s: %d rounds\n", label, n
      printf "  wall ms  tanko-struk %6.1f   lp %6.1f   Qt floor %6.1f\n", 1000*median(aw, n), 1000*median(bw, n), 1000*median(cw, n)
      printf "  cpu  ms  tanko-struk %6.1f   lp %6.1f   Qt floor %6.1f\n", 1000*median(ac, n), 1000*median(bc, n), 1000*median(cc, n)
      printf "  median ratio of each round, wall: tanko-struk/lp %.2f   Qt floor/lp %.2f   tanko-struk/Qt floor %.2f\n", median(rw, n), median(fw, n), median(sw, n)
      printf "  median ratio of each round, cpu:  tanko-struk/lp %.2f\n", median(rc, n)
    }'
}

queues=$(lpstat -e | wc -l)
round "$queues queues" small
if [ "$extra" -gt 0 ]; then
  # Queues that are never printed to; the scheduler only has to know them.
  seq -f "tanko-bench-%04g" "$extra" | xargs -P 4 -I{} lpadmin -p {} -v socket://127.0.0.1:9/ -E || exit 1
  queues=$(lpstat -e | wc -l)
  round "$queues queues" large
fi
