# A private wine prefix for the cross-built tests, sourced by
# scripts/test-windows after the CUPS rig (wine copies the scheduler's queues
# when a process starts, so they must exist first).
#
#   wine_rig_start ANCHOR_EXE   creates the prefix, starts its wine server and
#                               the anchor program, and exports WINEPREFIX,
#                               WINEDEBUG and WINEDLLOVERRIDES
#   wine_rig_stop               stops that prefix's anchor and wine server and
#                               removes the prefix; safe to call twice
#
# Only this prefix's processes are touched: `wineserver -k` acts on the
# WINEPREFIX it is given. TANKO_KEEP_RIG=1 keeps the prefix.

WINE_RIG_PREFIX=
WINE_RIG_ANCHOR_PID=
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

wine_rig_log() { echo "wine-rig: $*" >&2; }

wine_rig_start() {
  local anchor=$1 ready tries
  if [ ! -x "$WINE64" ] || [ ! -x "$WINESERVER" ]; then
    wine_rig_log "wine64 is not installed ($WINE64, $WINESERVER)"
    return 1
  fi
  WINE_RIG_PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tanko-wine.XXXXXX") || return 1
  export WINEPREFIX=$WINE_RIG_PREFIX
  # No messages from wine's debug channels, and no offer to install Mono or
  # Gecko (they would need the internet).
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # wine reads queue names in the locale's character set.
  export LANG=C.UTF-8
  unset LC_ALL

  # A server that outlives each test process: without it every process pays
  # a cold start.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1
  if ! "$WINE64" wineboot -i </dev/null >"$WINE_RIG_PREFIX/wineboot.log" 2>&1; then
    wine_rig_log "wineboot failed:"; cat "$WINE_RIG_PREFIX/wineboot.log" >&2
    return 1
  fi

  # wine 8 does not register its own fonts in a new prefix: Qt would fall
  # back to a serif face, or draw boxes. Copied, Tahoma is found as on Windows.
  mkdir -p "$WINE_RIG_PREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINE_RIG_PREFIX/drive_c/windows/Fonts/" 2>/dev/null

  # The anchor owns wine's desktop process, with stdio going nowhere, so that
  # no test's pipe is held open by it after the test has ended.
  ready=$WINE_RIG_PREFIX/anchor.ready
  "$WINE64" "$anchor" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 &
  WINE_RIG_ANCHOR_PID=$!
  for (( tries = 0; tries < 300; ++tries )); do
    [ -e "$ready" ] && break
    if ! kill -0 "$WINE_RIG_ANCHOR_PID" 2>/dev/null; then
      wine_rig_log "the anchor program ended early"
      return 1
    fi
    sleep 0.1
  done
  if [ ! -e "$ready" ]; then
    wine_rig_log "the anchor program did not start within 30 s"
    return 1
  fi
  wine_rig_log "prefix $WINE_RIG_PREFIX ready"
}

wine_rig_stop() {
  if [ -n "$WINE_RIG_ANCHOR_PID" ]; then
    kill -TERM "$WINE_RIG_ANCHOR_PID" 2>/dev/null
    wait "$WINE_RIG_ANCHOR_PID" 2>/dev/null
    WINE_RIG_ANCHOR_PID=
  fi
  if [ -n "$WINE_RIG_PREFIX" ]; then
    # Every wine process of this prefix, the server included; then wait for
    # the server to be gone before its prefix goes.
    WINEPREFIX=$WINE_RIG_PREFIX "$WINESERVER" -k </dev/null >/dev/null 2>&1
    WINEPREFIX=$WINE_RIG_PREFIX timeout 30 "$WINESERVER" -w </dev/null >/dev/null 2>&1
    if [ "${TANKO_KEEP_RIG:-0}" = 1 ]; then
      wine_rig_log "kept $WINE_RIG_PREFIX"
    else
      rm -rf "$WINE_RIG_PREFIX"
    fi
    WINE_RIG_PREFIX=
  fi
  unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
}
