#!/bin/bash
# molvenda --remind, the real binary under faketime: --once with a recording command
# (the expanded arguments once; a second run and a lead not yet reached give nothing),
# --once beside the full-screen program holding the file, the default command without
# a desktop session, a command that does not exist, one that hangs, a missing and a
# damaged file, the watcher at a fast faked rate noticing a file replaced while it
# sleeps and ending on SIGTERM, and the watcher noticing an appointment entered in the
# full-screen program, which writes into the file it keeps open.
source "$MOLVENDA_E2E_LIB"

make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
[[ -x "$make" ]] || e2e_fail "no $make"
cd "$E2E_TMP"
export HOME="$E2E_TMP/home" TZ=Europe/Berlin
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
when='2026-03-10 10:00:00'
state="$XDG_STATE_HOME/molvenda/remind.state"
# A watcher left running by a failure is ended with the test.
watcher=
stop_watcher() {
  if [[ -n $watcher ]]; then
    kill -TERM "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    watcher=
  fi
}
trap 'stop_watcher; e2e_cleanup' EXIT

cat >record.sh <<'SCRIPT'
#!/bin/sh
# One line per call: the arguments between bars.
line=""
for a in "$@"; do line="$line|$a"; done
echo "$line|" >>"${RECORD:-record.txt}"
SCRIPT
chmod +x record.sh

remind() {  # remind ARGS...: sets out, err and code
  set +e
  out=$(faketime "$when" "$MOLVENDA_BIN" --remind "$@" </dev/null 2>"$E2E_TMP/err")
  code=$?
  set -e
  err=$(cat "$E2E_TMP/err")
}

faketime "$when" "$make" PRIVAT.TQ7 "0|10:05|Zahnarzt um %ZEIT|0"
remind PRIVAT --lead 10 --once --command ./record.sh "%TERMIN" "noch %VOR Minuten" "%ZEIT-%ZEIT2" "%DT.%DMZ."
[[ "$code" == 0 && -z "$err" && -z "$out" ]] || e2e_fail "--once: exit $code, out '$out', err '$err'"
[[ "$(cat record.txt)" == "|Zahnarzt um 10:05|noch 5 Minuten|10:05-11:05|10.3.|" ]] ||
  e2e_fail "--once: the command got $(cat record.txt)"
[[ -s "$state" ]] || e2e_fail "no state file $state"
remind PRIVAT --lead 10 --once --command ./record.sh "%TERMIN"
[[ "$code" == 1 && -z "$err" && $(wc -l <record.txt) == 1 ]] || e2e_fail "second --once: exit $code, err '$err'"
remind PRIVAT --lead 1 --once --command ./record.sh "%TERMIN"
[[ "$code" == 1 && -z "$err" && $(wc -l <record.txt) == 1 ]] || e2e_fail "--lead 1 --once: exit $code, err '$err'"

# While the program has the file open in its today window, --once reads it beside
# it and leaves the program's files as they are.
rm -f "$state" record.txt
e2e_next_server
e2e_start "faketime '$when' '$MOLVENDA_BIN' /hPRIVAT"
e2e_wait_for "Zahnarzt um 10:05"
in_use=$(ls -l --time-style=full-iso PRIVAT.*)
remind PRIVAT --lead 10 --once --command ./record.sh "%TERMIN"
[[ "$code" == 0 && -z "$err" && "$(cat record.txt)" == "|Zahnarzt um 10:05|" ]] ||
  e2e_fail "--once beside the program: exit $code, err '$err', $(cat record.txt 2>/dev/null)"
[[ "$(ls -l --time-style=full-iso PRIVAT.*)" == "$in_use" ]] || e2e_fail "files changed beside the program"
e2e_keys M-x
e2e_wait_exit 10 >/dev/null
e2e_next_server

# The default command without a desktop session: standard output and the bell.
rm -f "$state"
remind PRIVAT --once
[[ "$code" == 0 && "$out" == $'\aMolvenda: Termin um 10:05 (in 5 Minuten, verspätet): Zahnarzt um 10:05' ]] ||
  e2e_fail "default command: exit $code, out '$out', err '$err'"
# A command that does not exist: said, and what is due counts as given.
rm -f "$state"
remind PRIVAT --once --command ./nirgends "%TERMIN"
[[ "$code" == 0 && "$err" == "Programm ./nirgends: Datei nicht gefunden!" ]] || e2e_fail "missing command: exit $code, err '$err'"
# A command that hangs is stopped at its limit of ten seconds (here faked seconds, ten
# to the real one, so that even a busy machine has started the script by then) and
# said; the watcher goes on and counts it as given.
rm -f "$state"
printf '#!/bin/sh\necho begun >>hang.txt\nexec sleep 3600\n' >hang.sh
chmod +x hang.sh
set +e
out=$(faketime -f "@$when x10" "$MOLVENDA_BIN" --remind PRIVAT --once --command ./hang.sh </dev/null 2>"$E2E_TMP/err")
code=$?
set -e
err=$(cat "$E2E_TMP/err")
[[ "$code" == 0 && "$err" == "Programm ./hang.sh: nach 10 Sekunden abgebrochen!" && "$(cat hang.txt)" == begun ]] ||
  e2e_fail "hanging command: exit $code, err '$err'"
remind NIRGENDS --once
[[ "$code" == 2 && "$err" == "Datei NIRGENDS.TQ7: Datei nicht gefunden!" ]] || e2e_fail "missing file: exit $code, err '$err'"
printf 'kein Terminkalender' >KAPUTT.TQ7
remind PRIVAT KAPUTT --once
[[ "$code" == 2 && -n "$err" ]] || e2e_fail "damaged file: exit $code, err '$err'"

# The watcher at sixty faked minutes a second: the reminder of 10:05 (lead 1) comes
# after about four seconds; the file replaced by another with an appointment at 10:15
# is noticed and that one comes too; SIGTERM ends it with 0. (%VOR is 1 only while
# the faked clock has not passed the appointment: the times leave a slow machine
# some real seconds to start the watcher and to replace the file.)
rm -f "$state" record.txt
faketime "$when" "$make" PRIVAT.TQ7 "0|10:05|Erstes|0"
# (The preload library itself, so that the signal reaches the program, not a wrapper;
# the monotonic clock real, so that the command's time limit is of real seconds.)
LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME="@$when x60" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$MOLVENDA_BIN" --remind PRIVAT --lead 1 --command ./record.sh "%TERMIN" "%VOR" \
    </dev/null >watch.out 2>watch.err &
watcher=$!
for ((i = 0; i < 300; i++)); do [[ -s record.txt ]] && break; sleep 0.05; done
[[ "$(cat record.txt 2>/dev/null)" == "|Erstes|1|" ]] || e2e_fail "watcher: first reminder $(cat record.txt 2>/dev/null)"
faketime "$when" "$make" NEU.TQ7 "0|10:05|Erstes|0" "0|10:15|Zweites|0"
mv NEU.TQ7 PRIVAT.TQ7
mv NEU.TDX PRIVAT.TDX 2>/dev/null || true
for ((i = 0; i < 600; i++)); do [[ $(wc -l <record.txt) == 2 ]] && break; sleep 0.05; done
[[ "$(cat record.txt)" == "|Erstes|1|
|Zweites|1|" ]] || e2e_fail "watcher: after the change $(cat record.txt)"
kill -TERM "$watcher"
set +e
wait "$watcher"
code=$?
set -e
[[ "$code" == 0 ]] || e2e_fail "watcher: exit $code after SIGTERM ($(cat watch.err))"
[[ ! -s watch.err ]] || e2e_fail "watcher: $(cat watch.err)"
watcher=

# Beside the full-screen program: no close and no rename tells of an appointment
# entered there. The watcher, at ten faked seconds to the real one, still reminds of
# the one of 10:03 (due at its faked 10:02, some twelve real seconds after its start,
# long before the one of 10:30); the empty appointment that Ins stores before the
# entry dialog fills it in gives no reminder.
rm -f "$state" record.txt
faketime "$when" "$make" PRIVAT.TQ7 "0|10:30|Anker|0"
e2e_next_server
e2e_start "faketime '$when' '$MOLVENDA_BIN' /hPRIVAT"
e2e_wait_for "10:30 Anker"
LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME="@$when x10" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$MOLVENDA_BIN" --remind PRIVAT --lead 1 --command ./record.sh "%TERMIN" </dev/null >watch.out 2>watch.err &
watcher=$!
e2e_keys IC
e2e_wait_for "Termin eingeben"
e2e_keys "Im Programm eingegeben" Tab Tab "10:03" Enter
e2e_wait_for "10:03 Im Programm eingegeben"
for ((i = 0; i < 600; i++)); do [[ -s record.txt ]] && break; sleep 0.1; done
[[ "$(cat record.txt 2>/dev/null)" == "|Im Programm eingegeben|" ]] ||
  e2e_fail "beside the program: the watcher gave '$(cat record.txt 2>/dev/null)' ($(cat watch.err))"
stop_watcher
[[ ! -s watch.err ]] || e2e_fail "watcher beside the program: $(cat watch.err)"
e2e_keys M-x
e2e_wait_for "speichern?"
e2e_keys j
e2e_wait_exit 10 >/dev/null
e2e_finish
