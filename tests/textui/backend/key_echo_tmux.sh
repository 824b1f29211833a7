#!/usr/bin/env bash
# The terminal backend in a real terminal: the key echo program runs in tmux under
# several TERM settings; keys typed through tmux must arrive decoded, mouse reports
# and resizes must arrive as events, and the terminal must be handed back intact.
source "$MOLVENDA_E2E_LIB"

expect_key() {  # expect_key "<what tmux sends>" "<line the program shows>"
  local keys=$1 line=$2
  # shellcheck disable=SC2086
  e2e_keys $keys
  e2e_wait_for "$line" 5
}

for term in tmux-256color screen-256color xterm-256color; do
  E2E_SOCKET="$E2E_TMP/tmux-$term.sock"  # a server of its own per round
  e2e_start "TERM=$term '$KEY_ECHO'" 100 30
  e2e_wait_for "Tastenprüfung" 5
  expect_key "S-F5" "key 5800 char   0 mods 1"
  expect_key "C-F9" "key 6600 char   0 mods 2"
  expect_key "M-F4" "key 6B00 char   0 mods 4"
  expect_key "C-PageUp" "key 8400 char   0 mods 2"
  expect_key "M-x" "key 2D00 char   0 mods 4"
  expect_key "M-0" "key 8100 char   0 mods 4"
  expect_key "C-Left" "key 7300 char   0 mods 2"
  expect_key "C-s" "key 1F13 char  19 mods 2"
  expect_key "C-c" "key 2E03 char   3 mods 2"
  expect_key "C-z" "key 2C1A char  26 mods 2"
  expect_key "-H c3 a4" "key 0084 char 132 mods 0"
  expect_key "Escape" "key 011B char  27 mods 0"
  expect_key "-H 1b 5b 3c 30 3b 31 30 3b 35 4d" "mouse down at 9,4 buttons 1 mods 0"
  expect_key "-H 1b 5b 3c 33 32 3b 31 32 3b 36 4d" "mouse move at 11,5 buttons 1 mods 0"
  expect_key "-H 1b 5b 3c 30 3b 31 32 3b 36 6d" "mouse up at 11,5 buttons 1 mods 0"
  e2e_tmux resize-window -t "$E2E_SESSION" -x 90 -y 28
  e2e_wait_for "resize" 5
  # The frame follows the new size: its right edge is now in column 90.
  [[ "$(e2e_screen | head -1 | sed 's/ *$//' | wc -m)" -eq 91 ]] || e2e_fail "$term: frame not redrawn at 90 columns"
  e2e_keys C-q
  [[ "$(e2e_wait_exit 5)" == 0 ]] || e2e_fail "$term: exit code"
  [[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')" == 0 ]] || e2e_fail "$term: alternate screen still on"
  for _ in $(seq 50); do [[ -s "$E2E_TMP/stty_after" ]] && break; sleep 0.05; done
  grep -qE '(^| )icanon( |$)' "$E2E_TMP/stty_after" || e2e_fail "$term: canonical mode not restored"
  grep -qE '(^| )ixon( |$)' "$E2E_TMP/stty_after" || e2e_fail "$term: flow control not restored"
  grep -qE '(^| )isig( |$)' "$E2E_TMP/stty_after" || e2e_fail "$term: signal keys not restored"
  e2e_tmux kill-server
  rm -f "$E2E_TMP/exit_code" "$E2E_TMP/stty_after"
done

# Killed by a signal, the program still hands the terminal back.
for sig in SEGV TERM HUP; do
  E2E_SOCKET="$E2E_TMP/tmux-$sig.sock"
  e2e_start "TERM=tmux-256color '$KEY_ECHO'" 100 30
  e2e_wait_for "Tastenprüfung" 5
  pane=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
  pid=$(pgrep -P "$pane" -f textui_key_echo | head -1)
  [[ -n "$pid" ]] || e2e_fail "no key echo process"
  kill -"$sig" "$pid"
  code=$(e2e_wait_exit 5)
  [[ "$code" == $((128 + $(kill -l "$sig"))) ]] || e2e_fail "SIG$sig: exit code $code"
  [[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')" == 0 ]] || e2e_fail "SIG$sig: alternate screen still on"
  [[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{mouse_any_flag}')" == 0 ]] || e2e_fail "SIG$sig: mouse reports still on"
  for _ in $(seq 50); do [[ -s "$E2E_TMP/stty_after" ]] && break; sleep 0.05; done
  grep -qE '(^| )icanon( |$)' "$E2E_TMP/stty_after" || e2e_fail "SIG$sig: canonical mode not restored"
  e2e_tmux kill-server
  rm -f "$E2E_TMP/exit_code" "$E2E_TMP/stty_after"
done
e2e_finish
