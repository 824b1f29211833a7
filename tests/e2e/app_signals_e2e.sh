#!/bin/bash
# The program told to end while it has a file open with a change made, once with
# SIGTERM while a dialog waits for input, once by closing its terminal (SIGHUP): it
# ends by the signal, keeps the change (the file as it was at opening becomes the
# .BAK), leaves no copies beside the file, closes the index properly (the next
# reading trusts it) and gives the terminal back.
source "$MOLVENDA_E2E_LIB"

# On the real clock (faketime would stand between the signal and the program).
make="$MOLVENDA_BUILD_DIR/data/demo/make_appointments"
cd "$E2E_TMP"
mkdir -p home
export HOME="$E2E_TMP/home"
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
run() { echo "sh -c 'echo \$\$ >\"$E2E_TMP/pid\"; exec \"$MOLVENDA_BIN\" /hPRIVAT'"; }

# Starts the program on a fresh file and stores one appointment through the window.
start_with_a_change() {
  rm -f PRIVAT.* pid
  "$make" PRIVAT.TQ7 "0|09:00|Besprechung|0"
  e2e_start "$(run)"
  e2e_wait_for "Besprechung"
  e2e_keys IC
  e2e_wait_for "Termin eingeben"
  e2e_keys "$1" Tab Tab "16:45" Enter
  e2e_wait_for "16:45 $1"
  ls PRIVAT.\$Q7 PRIVAT.\$DX >/dev/null || e2e_fail "no copies beside the file while it is open"
}

wait_gone() {
  local pid=$1 i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  e2e_fail "the program did not end after the signal"
}

check_files() {  # check_files TEXT WHAT
  [[ -e PRIVAT.BAK ]] || e2e_fail "$2: the file at opening did not become the .BAK"
  compgen -G 'PRIVAT.$*' >/dev/null && e2e_fail "$2: copies left beside the file: $(ls)"
  [[ "$(stat -c %y PRIVAT.TQ7)" == "$(stat -c %y PRIVAT.TDX)" ]] ||
    e2e_fail "$2: the index was not closed properly"
  out=$("$MOLVENDA_BIN" --list PRIVAT 2>&1)
  grep -qF "16:45 $1" <<<"$out" || e2e_fail "$2: the change was lost: $out"
}

# SIGTERM while the entry dialog waits.
start_with_a_change "Zahnarzt"
e2e_keys IC
e2e_wait_for "Termin eingeben"
pid=$(cat pid)
kill -TERM "$pid"
code=$(e2e_wait_exit 10)
[[ "$code" == 143 ]] || e2e_fail "SIGTERM: exit code $code, expected death by SIGTERM (143)"
grep -q " echo " "$E2E_TMP/stty_after" && grep -q " icanon " "$E2E_TMP/stty_after" ||
  e2e_fail "SIGTERM: terminal not given back: $(cat "$E2E_TMP/stty_after")"
check_files "Zahnarzt" "SIGTERM"
e2e_next_server

# The terminal closed.
start_with_a_change "Friseur"
pid=$(cat pid)
e2e_tmux kill-server
wait_gone "$pid"
check_files "Friseur" "SIGHUP"
e2e_next_server
e2e_finish
