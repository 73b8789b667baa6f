# Private CUPS scheduler for the tests, sourced by scripts/test so that cupsd
# and the capture servers stay children of the calling shell (then `wait`
# reaps them and a stop is really a stop).
#
#   rig_start CAPTURE_SERVER_BINARY   starts everything and exports the contract:
#       CUPS_SERVER            the scheduler's socket (every libcups client follows it)
#       TANKO_TEST_PRINTERS    raw queues printing into capture servers
#       TANKO_REJECT_PRINTER   a queue that does not accept jobs
#       TANKO_DRIVER_PRINTER   a queue with a driver (generic PostScript) that
#                              prints into a capture server, as a queue set up
#                              in the desktop's printer settings does
#       TANKO_CAPTURE_ROOT     captures of queue P are $TANKO_CAPTURE_ROOT/P/conn-NNNN.bin
#       TANKO_CUPSD_PID        the scheduler's process (a test may stop it with SIGSTOP
#                              for a while, and must continue it)
#   rig_stop                          stops what rig_start started; safe to call twice
#
# Nothing outside the rig's temporary folder is touched: no system cupsd, no
# /etc/cups, no /var/spool/cups. TANKO_KEEP_RIG=1 keeps the folder for a look
# at the logs.

RIG_DIR=
RIG_CUPSD_PID=
RIG_CAPTURE_PIDS=()
RIG_PORT=
RIG_PRINTERS=(tanko-test-1 tanko-test-2)
RIG_REJECT=tanko-test-reject
RIG_DRIVER=tanko-test-driver
# Any driver will do: raw documents pass every driver's filters by.
RIG_DRIVER_MODEL=drv:///sample.drv/generic.ppd

rig_log() { echo "cups-rig: $*" >&2; }

# Waits up to $1 tenths of a second for the command in the remaining words;
# gives up at once when it answers 2 (the thing it waits for has died).
rig_wait_for() {
  local tries=$1 rc; shift
  while :; do
    "$@"; rc=$?
    [ $rc = 0 ] && return 0
    [ $rc = 2 ] && return 2
    (( tries-- > 0 )) || return 1
    sleep 0.1
  done
}

rig_scheduler_running() {
  [ -n "$RIG_CUPSD_PID" ] && kill -0 "$RIG_CUPSD_PID" 2>/dev/null || return 2
  # lpstat always exits 0 and its text follows the locale: compare the C text.
  LC_ALL=C LANG=C LANGUAGE= lpstat -r 2>/dev/null | grep -qx 'scheduler is running'
}

rig_write_config() {
  local d=$1
  cat >"$d/etc/cups-files.conf" <<EOF
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
ErrorLog $d/log/error_log
AccessLog $d/log/access_log
PageLog $d/log/page_log
Printcap $d/state/printcap
User lp
Group lp
SystemGroup root
EOF
  # Local socket only. No authentication, which is fine for a throw-away
  # scheduler nobody else can reach. The request size limit keeps a runaway
  # test from filling the disk and lets the tests see a refused write.
  cat >"$d/etc/cupsd.conf" <<EOF
LogLevel info
Listen $d/run/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory Yes
PreserveJobFiles No
MaxRequestSize 4m
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# Starts a capture server for queue $1; its port goes to RIG_PORT (no command
# substitution: the server must be a child of this shell, not of a subshell).
rig_start_capture() {
  local name=$1 server=$2 portfile=$RIG_DIR/run/$1.port
  "$server" "$RIG_DIR/cap/$name" >"$portfile" 2>>"$RIG_DIR/log/capture.log" </dev/null &
  RIG_CAPTURE_PIDS+=($!)
  if ! rig_wait_for 100 test -s "$portfile"; then
    rig_log "capture server for $name did not start (see $RIG_DIR/log/capture.log)"
    return 1
  fi
  RIG_PORT=$(head -n1 "$portfile")
}

rig_start() {
  local capture_server=$1
  if [ ! -x "$capture_server" ]; then
    rig_log "capture server $capture_server not built"
    return 1
  fi
  RIG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tanko-rig.XXXXXX") || return 1
  # The backends run as user lp and must reach the spool files.
  chmod 755 "$RIG_DIR"
  mkdir -p "$RIG_DIR"/{etc,spool/tmp,cache,state,log,run,cap}
  if command -v runuser >/dev/null && ! runuser -u lp -- test -x "$RIG_DIR/spool"; then
    rig_log "user lp cannot reach $RIG_DIR (a parent folder is not traversable); set TMPDIR elsewhere"
    return 1
  fi
  rig_write_config "$RIG_DIR"

  local conf=(-c "$RIG_DIR/etc/cupsd.conf" -s "$RIG_DIR/etc/cups-files.conf")
  if ! cupsd -t "${conf[@]}" >"$RIG_DIR/log/cupsd-test.log" 2>&1; then
    rig_log "cupsd rejects the configuration:"; cat "$RIG_DIR/log/cupsd-test.log" >&2
    return 1
  fi
  cupsd -f "${conf[@]}" >"$RIG_DIR/log/cupsd.stdout" 2>&1 </dev/null &
  RIG_CUPSD_PID=$!
  export CUPS_SERVER=$RIG_DIR/run/cups.sock
  if ! rig_wait_for 100 rig_scheduler_running; then
    rig_log "the scheduler did not come up; its log:"
    cat "$RIG_DIR/log/cupsd.stdout" "$RIG_DIR/log/error_log" >&2 2>/dev/null
    return 1
  fi

  local name
  for name in "${RIG_PRINTERS[@]}" "$RIG_REJECT"; do
    rig_start_capture "$name" "$capture_server" || return 1
    # No model or PPD: a raw queue passes the bytes through untouched. The
    # connect timeout keeps a dead device from holding a job for ever.
    lpadmin -p "$name" -v "socket://127.0.0.1:$RIG_PORT/?contimeout=3" -E || return 1
  done
  rig_start_capture "$RIG_DRIVER" "$capture_server" || return 1
  # lpadmin warns that drivers are deprecated; the warning is no failure.
  lpadmin -p "$RIG_DRIVER" -v "socket://127.0.0.1:$RIG_PORT/?contimeout=3" -m "$RIG_DRIVER_MODEL" -E \
    2>>"$RIG_DIR/log/lpadmin.log" || { cat "$RIG_DIR/log/lpadmin.log" >&2; return 1; }
  lpadmin -d "${RIG_PRINTERS[0]}" || return 1
  cupsreject "$RIG_REJECT" || return 1

  export TANKO_TEST_PRINTERS="${RIG_PRINTERS[*]}"
  export TANKO_REJECT_PRINTER=$RIG_REJECT
  export TANKO_DRIVER_PRINTER=$RIG_DRIVER
  export TANKO_CAPTURE_ROOT=$RIG_DIR/cap
  export TANKO_CUPSD_PID=$RIG_CUPSD_PID
  rig_log "scheduler $CUPS_SERVER with queues $TANKO_TEST_PRINTERS $TANKO_REJECT_PRINTER $TANKO_DRIVER_PRINTER"
}

rig_stop() {
  local pid
  if [ -n "$RIG_CUPSD_PID" ]; then
    # A test that ended while the scheduler was stopped must not keep it from stopping.
    kill -CONT "$RIG_CUPSD_PID" 2>/dev/null
    kill -TERM "$RIG_CUPSD_PID" 2>/dev/null
    wait "$RIG_CUPSD_PID" 2>/dev/null
    RIG_CUPSD_PID=
  fi
  for pid in "${RIG_CAPTURE_PIDS[@]}"; do
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  RIG_CAPTURE_PIDS=()
  if [ -n "$RIG_DIR" ]; then
    if [ "${TANKO_KEEP_RIG:-0}" = 1 ]; then
      rig_log "kept $RIG_DIR"
    else
      rm -rf "$RIG_DIR"
    fi
    RIG_DIR=
  fi
  unset CUPS_SERVER TANKO_TEST_PRINTERS TANKO_REJECT_PRINTER TANKO_DRIVER_PRINTER TANKO_CAPTURE_ROOT TANKO_CUPSD_PID
}
