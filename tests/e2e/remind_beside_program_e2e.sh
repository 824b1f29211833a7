#!/bin/bash
# The watcher beside the full-screen program: the program keeps the appointment file
# open while it runs and writes into it, so no close and no rename tells of an
# appointment entered there. The watcher, under faketime at ten faked seconds to the
# real one, still notices the new appointment and reminds of it.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
[[ -x "$make" ]] || e2e_fail "no $make"
cd "$E2E_TMP"
export HOME="$E2E_TMP/home" TZ=Europe/Berlin
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
when='2026-03-10 10:00:00'
printf '#!/bin/sh\necho "|$1|" >>record.txt\n' >record.sh
chmod +x record.sh
faketime "$when" "$make" PRIVAT.TQ7 "0|10:30|Anker|0"

watcher=
stop_watcher() { if [[ -n $watcher ]]; then kill -TERM "$watcher" 2>/dev/null || true; wait "$watcher" 2>/dev/null || true; fi; }
trap 'stop_watcher; e2e_cleanup' EXIT

# The program first, so that the watcher finds the file as the program holds it.
e2e_start "faketime '$when' '$MOLVENDA_BIN' /hPRIVAT"
e2e_wait_for "10:30 Anker"
LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME="@$when x10" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$MOLVENDA_BIN" --remind PRIVAT --lead 1 --command ./record.sh "%TERMIN" </dev/null >watch.out 2>watch.err &
watcher=$!
# The appointment at 10:03: its reminder is due at the watcher's faked 10:02, about
# twelve real seconds after its start, long before the one of 10:30.
e2e_keys IC
e2e_wait_for "Termin eingeben"
e2e_keys "Im Programm eingegeben" Tab Tab "10:03" Enter
e2e_wait_for "10:03 Im Programm eingegeben"
for ((i = 0; i < 600; i++)); do [[ -s record.txt ]] && break; sleep 0.1; done
[[ "$(cat record.txt 2>/dev/null)" == "|Im Programm eingegeben|" ]] ||
  e2e_fail "the appointment entered in the program was not reminded of: '$(cat record.txt 2>/dev/null)' ($(cat watch.err))"
stop_watcher
watcher=
[[ ! -s watch.err ]] || e2e_fail "watcher: $(cat watch.err)"
e2e_keys M-x
e2e_wait_for "speichern?"
e2e_keys j
e2e_wait_exit 10 >/dev/null
e2e_finish
