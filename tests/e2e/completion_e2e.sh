#!/bin/bash
# Bash completion of molvenda (data/completion/molvenda):
#  - a table of command lines and what completes them, both ways of starting: the
#    DOS options with appointment files, calendars, drivers and configurations
#    (matched without regard to case, also from the user's data directory and the
#    program directory), the "--" commands, their options and arguments as
#    "molvenda --help" tells them, and a command that only the help text knows;
#  - an interactive bash in tmux: "molvenda --ho<TAB>" and "molvenda /h<TAB><TAB>"
#    in a directory with two .TQ7 files.
source "$MOLVENDA_E2E_LIB"
unset XDG_DATA_HOME  # the user's data directory is the one below HOME

completion="$(cd "$(dirname "$0")/../.." && pwd)/data/completion/molvenda"
bin="$E2E_TMP/bin"
home="$E2E_TMP/home"
work="$E2E_TMP/work"
mkdir -p "$bin" "$home/.local/share/molvenda" "$work/sub"
ln -s "$MOLVENDA_BIN" "$bin/molvenda"
touch "$work/PRIVAT.TQ7" "$work/zwei.tq7" "$work/notes.txt" "$work/MEIN.CFG" "$work/EIGEN.CX3" \
  "$work/sub/ALT.CX3" "$work/sub/mit Blank.TQ7" "$home/.local/share/molvenda/ARCHIV.TQ7"
# A program whose help text has a command more, in the form of the others.
mkdir -p "$E2E_TMP/newer"
cat >"$E2E_TMP/newer/molvenda" <<HELP
#!/bin/sh
echo run >>"$E2E_TMP/newer/runs"
cat <<'TEXT'
Aufruf im Stapelbetrieb (ohne Bildschirm):
  molvenda --holidays <Kalenderdatei> [<Jahr>]
      alle Feiertage des Jahres
  molvenda --export <Termindatei> <Ziel> [--from <Datum>] [--to <Datum>]
                    [--driver <Druckertreiber>] [--format tq7|txt|dbf|ics]
      Termine in eine andere Datei
  molvenda --help         Diesen Text anzeigen
TEXT
HELP
chmod +x "$E2E_TMP/newer/molvenda"

# Each case: the words typed, as the shell reads them (the last one is completed;
# "" is a new word after a blank), and the completions, sorted.
cases=$(cat <<'CASES'
molvenda --ho|--holidays
molvenda /|/? /a /c /d /g /h /k /s /t /v /x
molvenda /h|/hARCHIV.TQ7 /hPRIVAT.TQ7 /hsub/ /hzwei.tq7
molvenda /hz|/hzwei.tq7
molvenda /Hp|/HPRIVAT.TQ7
molvenda /a /gZ|/gzwei.tq7
molvenda /x|/x
molvenda /x3 /v|/v
molvenda /sDE|/sDEUTSCH.CX3
molvenda /kE|/kEIGEN.CX3 /kENGLAND.CX3
molvenda /ksub/|/ksub/ALT.CX3
molvenda /tESCP|/tESCP.Q7P /tESCP2.Q7P
molvenda /cm|/cMEIN.CFG
molvenda /q|
molvenda --today ""|ARCHIV.TQ7 PRIVAT.TQ7 sub/ zwei.tq7
molvenda --today PRIVAT --p|--past --preview
molvenda --today sub/m|sub/mit\ Blank.TQ7
molvenda /gsub/M|/gsub/mit\ Blank.TQ7
molvenda --today sub/mit\\\ B|sub/mit\ Blank.TQ7
molvenda --today "'sub/mit B'"|sub/mit\ Blank.TQ7
molvenda --today PRIVAT --preview ""|
molvenda --today PRIVAT --config M|MEIN.CFG
molvenda --list PRIVAT --from 1.1.2027 --|--case --config --from --notes --text --to
molvenda --list PRIVAT --text ""|
molvenda --holidays E|EIGEN.CX3 ENGLAND.CX3
molvenda --holidays DEUTSCH ""|
molvenda --info DEUTSCH 1.1.2027 ""|
molvenda --version ""|
NEWER --ex|--export
NEWER --export ""|ARCHIV.TQ7 PRIVAT.TQ7 sub/ zwei.tq7
NEWER --export PRIVAT n|notes.txt
NEWER --export PRIVAT ziel.txt --driver P|PROPRINT.Q7P
NEWER --export PRIVAT ziel.txt --from ""|
NEWER --export PRIVAT ziel --format ""|dbf ics tq7 txt
NEWER --export PRIVAT ziel --format i|ics
NEWER --export PRIVAT ziel --|--driver --format --from --to
molvenda --import PRIVAT n|notes.txt
molvenda --export PRIVAT x --format t|tq7 txt
CASES
)
# "molvenda --<TAB>": every command the help text names (however many there are by
# now), and nothing else.
commands=$("$MOLVENDA_BIN" --help | grep -o '^  molvenda --[a-z-]*' | awk '{print $2}' | sort | tr '\n' ' ')
[[ "$commands" == *"--holidays "* && "$commands" == *"--today "* ]] || e2e_fail "the help names no commands: $commands"
cases+=$'\n'"molvenda --|${commands% }"
results=$(cd "$work" && HOME="$home" PATH="$bin:/usr/bin:/bin" NEWER="$E2E_TMP/newer/molvenda" \
  MV4DIR="$MOLVENDA_PROGRAM_DIR" bash -c '
  source "$1"
  while IFS="|" read -r line expected; do
    eval "words=($line)"
    [[ ${words[0]} == NEWER ]] && words[0]=$NEWER
    COMP_WORDS=("${words[@]}") COMP_CWORD=$((${#words[@]} - 1)) COMPREPLY=()
    _molvenda
    got=$(printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " ")
    printf "%s|%s|%s\n" "$line" "$expected" "${got% }"
  done <<<"$2"' _ "$completion" "$cases")
while IFS='|' read -r line expected got; do
  [[ "$got" == "$expected" ]] || e2e_fail "'$line<TAB>' gave '$got', expected '$expected'"
done <<<"$results"
[[ $(wc -l <<<"$results") == $(wc -l <<<"$cases") ]] || e2e_fail "not every case ran: $results"
[[ $(wc -l <"$E2E_TMP/newer/runs") == 1 ]] || e2e_fail "the help text was read $(wc -l <"$E2E_TMP/newer/runs") times, not once"

# Interactively: a bash with the completion loaded, in a directory with two .TQ7 files.
mkdir -p "$E2E_TMP/two"
touch "$E2E_TMP/two/EINS.TQ7" "$E2E_TMP/two/zwei.tq7" "$E2E_TMP/two/andere.txt"
printf 'PS1="$ "\nsource %q\n' "$completion" >"$E2E_TMP/bashrc"
e2e_start "cd '$E2E_TMP/two' && env -i HOME='$E2E_TMP/nohome' TERM=screen LANG=C.UTF-8 PATH='$bin:/usr/bin:/bin' bash --noprofile --rcfile '$E2E_TMP/bashrc' -i"
e2e_wait_for '$'
e2e_keys "molvenda --ho" Tab
e2e_wait_for '$ molvenda --holidays'
e2e_keys "DEUTSCH"  # after the blank the completion gave
e2e_wait_for '$ molvenda --holidays DEUTSCH'
e2e_keys C-u "molvenda /h" Tab Tab
e2e_wait_for "/hzwei.tq7"
screen=$(e2e_screen)
grep -qF "/hEINS.TQ7" <<<"$screen" || e2e_fail "the other .TQ7 file is not offered: $screen"
grep -qF "andere.txt" <<<"$screen" && e2e_fail "a file that is no appointment file was offered"
e2e_keys "e" Tab
e2e_wait_for '$ molvenda /hEINS.TQ7'
e2e_keys "/x3"
e2e_wait_for '$ molvenda /hEINS.TQ7 /x3'
e2e_keys C-u "exit" Enter
e2e_wait_exit 10 >/dev/null
e2e_finish
