#!/usr/bin/env bash
# tanko-struk --printer Q FILE against lp -d Q -o raw with the same bytes, on
# a private scheduler of its own (scripts/lib/cups-rig.sh): the whole process
# of each, wall and CPU time, in pairs run one after the other (A B A B ...)
# so that both sides see the same load, each on an idle scheduler, and the
# median of the pairs' ratios.
# Then the same again once the scheduler knows EXTRA more queues, to show
# whether the command's cost grows with the number of queues (lp's does not).
#
#   bench/struk_vs_lp.sh [PAIRS [EXTRA [MODEL]]]    (defaults 21, 2000, F1-A)
#
# As root, after a build (TANKO_BUILD names another build folder, TANKO_STRUK
# another command to measure). It prints
# figures and judges nothing.
#
# The command records each receipt in its journal before sending it, and the
# journal syncs its file to disk (lp records nothing): on a busy disk those
# syncs are much of the difference. TANKO_JOURNAL=/dev/shm/bench.db puts the
# journal in memory to tell the two apart.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-21} extra=${2:-2000} model=${3:-F1-A}
build=${TANKO_BUILD:-$root/build}
struk=${TANKO_STRUK:-$build/bin/tanko-struk}
data=$root/tests/windows/purchase.str
[ -x "$struk" ] || { echo "build first: $struk is missing" >&2; exit 1; }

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

# One round: a warm-up of each, then PAIRS pairs; prints the medians.
round() {
  local label=$1 a=$work/a.$2 b=$work/b.$2 i
  : >"$a"; : >"$b"
  timed /dev/null "$struk" --model "$model" --printer "$queue" "$data"
  timed /dev/null lp -d "$queue" -o raw "$work/receipt.bin"
  for ((i = 0; i < pairs; i++)); do
    timed "$a" "$struk" --model "$model" --printer "$queue" "$data"
    timed "$b" lp -d "$queue" -o raw "$work/receipt.bin"
  done
  paste -d' ' "$a" "$b" | awk -v label="$label" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j-1] > v[j]; j--) { t = v[j]; v[j] = v[j-1]; v[j-1] = t }
      return n % 2 ? v[(n+1)/2] : (v[n/2] + v[n/2+1]) / 2
    }
    { n++; aw[n] = $1; bw[n] = $4; ac[n] = $2 + $3; bc[n] = $5 + $6
      rw[n] = $4 > 0 ? $1 / $4 : 0; rc[n] = bc[n] > 0 ? ac[n] / bc[n] : 0 }
    END {
      printf "%s: %d pairs\n", label, n
      printf "  wall ms  tanko-struk %6.1f   lp %6.1f   median ratio of pairs %.2f\n", 1000*median(aw, n), 1000*median(bw, n), median(rw, n)
      printf "  cpu  ms  tanko-struk %6.1f   lp %6.1f   median ratio of pairs %.2f\n", 1000*median(ac, n), 1000*median(bc, n), median(rc, n)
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
