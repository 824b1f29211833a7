#!/bin/bash
# Import and export with the real binary against programs made for the formats:
# an .ics written by python3-icalendar (time zones, all-day events, RRULEs, EXDATE) is
# imported with the expected dates; the exported .ics is read by python3-icalendar and
# imported by khal with the same events; the exported .dbf is read by python3-dbfread
# with the same records.
source "$MOLVENDA_E2E_LIB"

peers="$(dirname "$0")/../exchange/peers/peers.py"
python=/usr/bin/python3
for tool in "$python" khal faketime; do command -v "$tool" >/dev/null || e2e_fail "no $tool"; done
cd "$E2E_TMP"
export TZ=Europe/Berlin
when='2024-01-01 12:00:00'
run() { faketime "$when" "$MOLVENDA_BIN" "$@"; }
same() {  # same WHAT EXPECTED ACTUAL
  [[ "$2" == "$3" ]] || e2e_fail "$1:
$3
expected
$2"
}

# An .ics of another program, imported; series without a rule of ours expanded over January.
"$python" "$peers" write-ics PEER.ICS
out=$(run --import TERMINE PEER.ICS --from 1.1.2024 --to 31.1.2024) || e2e_fail "import: $out"
same "import count" "15 Termine eingelesen!" "$out"
out=$(run --list TERMINE)
same "imported dates" " 1. 1. 2024, 18:00 Training
 5. 1. 2024, 19:30 Chor \"Freitag\"
 8. 1. 2024, 18:00 Training
10. 1. 2024, 18:00 Training
15. 1. 2024, 18:00 Training
17. 1. 2024, 18:00 Training
20. 1. 2024,       Beitrag 20 EUR
22. 1. 2024, 18:00 Training
24. 1. 2024, 18:00 Training
29. 1. 2024, 18:00 Training
31. 1. 2024, 18:00 Training
12. 2. 2024,       Geburtstag Jürgen
10. 3. 2024, 23:00 Anruf New York
 1. 5. 2024,       Maifeiertag
15. 7. 2024, 10:30 Sommer in UTC" "$out"
out=$(run --list TERMINE --text Beitrag --notes)
same "the description became a note" "20. 1. 2024,       Beitrag 20 EUR
        Überweisung
        bis Monatsende" "$out"

# Exported again: python3-icalendar reads the same events, the mapped rules as RRULEs.
out=$(run --export TERMINE EXPORT.ICS) || e2e_fail "export: $out"
same "export count" "15 Termine exportiert!" "$out"
out=$("$python" "$peers" read-ics EXPORT.ICS)
same "python3-icalendar" "2024-01-01 18:00 Europe/Berlin|PT1M|Training|
2024-01-05 19:30 Europe/Berlin|PT1M|Chor \"Freitag\"|FREQ=WEEKLY;COUNT=5;BYDAY=FR
2024-01-08 18:00 Europe/Berlin|PT1M|Training|
2024-01-10 18:00 Europe/Berlin|PT1M|Training|
2024-01-15 18:00 Europe/Berlin|PT1M|Training|
2024-01-17 18:00 Europe/Berlin|PT1M|Training|
2024-01-20 --:--|P1D|Beitrag 20 EUR|
2024-01-22 18:00 Europe/Berlin|PT1M|Training|
2024-01-24 18:00 Europe/Berlin|PT1M|Training|
2024-01-29 18:00 Europe/Berlin|PT1M|Training|
2024-01-31 18:00 Europe/Berlin|PT1M|Training|
2024-02-12 --:--|P1D|Geburtstag Jürgen|FREQ=YEARLY;BYMONTHDAY=12;BYMONTH=2
2024-03-10 23:00 Europe/Berlin|PT45M|Anruf New York|
2024-05-01 --:--|P1D|Maifeiertag|
2024-07-15 10:30 Europe/Berlin|PT1H30M|Sommer in UTC|" "$out"

# khal imports it and lists the same events, the weekly series five times.
mkdir -p "$XDG_CONFIG_HOME/khal" "$E2E_TMP/khal-calendar"
cat >"$XDG_CONFIG_HOME/khal/config" <<KHAL
[calendars]
[[molvenda]]
path = $E2E_TMP/khal-calendar/
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
default_timezone = Europe/Berlin
local_timezone = Europe/Berlin
KHAL
khal import --batch -a molvenda EXPORT.ICS || e2e_fail "khal import failed"
out=$(khal list --format '{start} {title}' --day-format '' 2024-01-01 2024-02-29 | grep -v '^$')
same "khal" "2024-01-01 18:00 Training
2024-01-05 19:30 Chor \"Freitag\"
2024-01-08 18:00 Training
2024-01-10 18:00 Training
2024-01-12 19:30 Chor \"Freitag\"
2024-01-15 18:00 Training
2024-01-17 18:00 Training
2024-01-19 19:30 Chor \"Freitag\"
2024-01-20 Beitrag 20 EUR
2024-01-22 18:00 Training
2024-01-24 18:00 Training
2024-01-26 19:30 Chor \"Freitag\"
2024-01-29 18:00 Training
2024-01-31 18:00 Training
2024-02-02 19:30 Chor \"Freitag\"
2024-02-12 Geburtstag Jürgen" "$out"

# dBase: python3-dbfread reads the same records, umlauts through the code page mark.
out=$(run --export TERMINE EXPORT.DBF --from 1.2.2024) || e2e_fail "dbf export: $out"
same "dbf count" "4 Termine exportiert!" "$out"
out=$("$python" "$peers" read-dbf EXPORT.DBF)
same "python3-dbfread" "encoding cp437
2024-02-12 --:--|Geburtstag Jürgen
2024-03-10 23:00|Anruf New York
2024-05-01 --:--|Maifeiertag
2024-07-15 10:30|Sommer in UTC" "$out"

# And the file written by us comes back into a new appointment file unchanged.
run --import ZURUECK EXPORT.ICS >/dev/null || e2e_fail "import of our own .ics"
same "round trip" "$(run --list TERMINE)" "$(run --list ZURUECK)"
echo "ok"
