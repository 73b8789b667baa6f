# The capture printers' files, for the scripts that print under wine
# (sourced). The capture server writes conn-NNNN.bin when a connection ends,
# so a .bin file is always whole.
#
#   newest_capture DIR            the newest capture of that printer, or nothing
#   wait_for_capture DIR BEFORE   waits up to 15 s for a capture newer than
#                                 BEFORE and prints its path; fails when none came

newest_capture() {
  ls -1 "$1"/conn-*.bin 2>/dev/null | sort | tail -n 1
}

wait_for_capture() {
  local got tries
  for (( tries = 0; tries < 150; ++tries )); do
    got=$(newest_capture "$1")
    if [ -n "$got" ] && [ "$got" != "$2" ]; then
      echo "$got"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
