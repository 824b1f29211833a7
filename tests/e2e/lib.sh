# Helpers for end-to-end tests: run the real binary in a private tmux server.
# Source it, then: e2e_start "cmd args" [cols rows]; e2e_keys F10; e2e_wait_for "text";
# e2e_screen; e2e_wait_exit; e2e_finish. Every test gets its own temporary directory
# ($E2E_TMP) and tmux socket, removed at the end.
set -euo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/molvenda-e2e.XXXXXX")
E2E_SOCKET="$E2E_TMP/tmux.sock"
E2E_SESSION=e2e
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Per-user directories of the test's own, empty: the configuration of the person
# running the tests never takes part. The configuration directory is there, as for
# a user who has started the program before, so the first start's question is not
# asked (first_start_e2e.sh asks it).
export XDG_CONFIG_HOME="$E2E_TMP/user/config" XDG_DATA_HOME="$E2E_TMP/user/data" \
  XDG_STATE_HOME="$E2E_TMP/user/state"
mkdir -p "$XDG_CONFIG_HOME/molvenda"
# The program directory is a copy of the build's shipped files, so that the settings
# files the program writes beside a writable program directory (MV4.COL, MV4.DSK)
# stay with the test and never reach the next one.
if [[ -n "${MOLVENDA_PROGRAM_DIR:-}" && -d "$MOLVENDA_PROGRAM_DIR" && -z "${MV4DIR:-}" ]]; then
  mkdir -p "$E2E_TMP/program"
  find "$MOLVENDA_PROGRAM_DIR" -maxdepth 1 -type f ! -name molvenda ! -name MV4.COL ! -name MV4.DSK \
    -exec cp {} "$E2E_TMP/program/" \;
  export MV4DIR="$E2E_TMP/program"
fi

e2e_tmux() { tmux -S "$E2E_SOCKET" "$@"; }

# The faketime wrapper keeps a shared-memory segment and a semaphore named after its
# process id, removed only when it ends normally. One killed with its tmux server
# leaves them behind, and a later faketime that gets the same process id then fails
# at once ("sem_open: File exists"). Those of processes no longer running go.
e2e_clear_faketime_leftovers() {
  local f pid
  for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [[ -e "$f" ]] || continue
    pid=${f##*_}
    [[ "$pid" =~ ^[0-9]+$ ]] || continue
    kill -0 "$pid" 2>/dev/null || rm -f "$f" 2>/dev/null || true
  done
}
e2e_clear_faketime_leftovers

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  sleep 0.1  # the wrappers of the killed panes end
  e2e_clear_faketime_leftovers
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# e2e_next_server: ends the tmux server of the last start and gives the next start a
# server of its own, so that one shutting down never meets the next one starting.
E2E_PHASE=0
e2e_next_server() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  E2E_PHASE=$((E2E_PHASE + 1))
  E2E_SOCKET="$E2E_TMP/tmux.$E2E_PHASE.sock"
  rm -f "$E2E_TMP/exit_code"
}

# e2e_start COMMAND [COLS ROWS]: runs COMMAND (a shell command line) in a new pane;
# its exit code is written to $E2E_TMP/exit_code when it ends.
e2e_start() {
  local cmd=$1 cols=${2:-80} rows=${3:-25}
  : >"$E2E_TMP/exit_code.tmp"
  e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" \
    "cd '$E2E_TMP' && $cmd; echo \$? >'$E2E_TMP/exit_code'; stty -a >'$E2E_TMP/stty_after' 2>&1; sleep 30"
  e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# e2e_wait_for TEXT [SECONDS]: waits until TEXT (a fixed string) is on the screen.
e2e_wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  e2e_fail "did not see '$text' within ${limit}s"
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT (a fixed string) has left the screen;
# a check that something went away must wait for it as long as one that it came.
e2e_wait_gone() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  e2e_fail "'$text' still on the screen after ${limit}s"
}

# e2e_settled [COMMAND]: the output of COMMAND (default e2e_screen) once two looks
# 0.3 s apart agree, so that a screen still being drawn is not taken for the result.
e2e_settled() {
  local look=${1:-e2e_screen} last now i
  last=$($look)
  for ((i = 0; i < 40; i++)); do
    sleep 0.3
    now=$($look)
    [[ "$now" == "$last" ]] && break
    last=$now
  done
  printf '%s\n' "$now"
}

# e2e_wait_exit [SECONDS]: waits for the program to end and prints its exit code.
e2e_wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if [[ -s "$E2E_TMP/exit_code" ]]; then
      cat "$E2E_TMP/exit_code"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "program did not end within ${limit}s"
}

# e2e_demo_files: copies the shipped demo file, its MV4.CFG and DEUTSCH.CX3 into
# $E2E_TMP and sets $demo_day to the day the demo file was made (its first
# appointments are that day's).
e2e_demo_files() {
  local demo="$MOLVENDA_BUILD_DIR/demo"
  [[ -f "$demo/DEMO.TQ7" ]] || e2e_fail "no demo file in $demo"
  demo_day=$(date -r "$demo/DEMO.TQ7" '+%Y-%m-%d')
  mkdir -p "$E2E_TMP/home"
  cp "$demo"/DEMO.* "$demo/MV4.CFG" "$demo/DEUTSCH.CX3" "$E2E_TMP/"
}

# e2e_quit: Alt+X, and the program must end with exit code 0.
e2e_quit() {
  e2e_keys M-x
  local code
  code=$(e2e_wait_exit 10)
  [[ "$code" == 0 ]] || e2e_fail "exit code $code, expected 0"
}

e2e_finish() { echo "PASS: $(basename "$0")"; }
