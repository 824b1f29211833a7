#!/bin/bash
# "molvenda /?" writes the usage text and ends with exit code 1.
source "$MOLVENDA_E2E_LIB"

e2e_start "'$MOLVENDA_BIN' '/?'" 100 40
code=$(e2e_wait_exit 10)
[[ "$code" == 1 ]] || e2e_fail "exit code $code, expected 1"

screen=$(e2e_screen)
for line in \
  "Kommandozeilenparameter:" \
  "/h<Termindateiname>     Termine für heute anzeigen (mit Voranzeige)" \
  "                        und bei Nichtvorliegen von Terminen Programm beenden" \
  "/h<Termindateiname>+    Termine für heute anzeigen (mit Voranzeige)" \
  "                        und Programm in jedem Fall starten" \
  "/x<Zahl>                Voranzeige aller Termine <Zahl> Tage" \
  "/a                      Termindatei bei Suche nach Terminen für heute" \
  "                        automatisch aktualisieren" \
  "/g<Termindateiname>     gesamte Termindatei anzeigen" \
  "/k<Kalenderdateiname>   Kalenderdefinition laden" \
  "/s<Kalenderdateiname>   Kalender anzeigen" \
  "/v                      EGA/VGA-Karte im 43/50-Zeilen Modus betreiben" \
  "/t<Druckertreibername>  Druckertreiber laden" \
  "/d<Druckerdefinition>   Druckerdefinitionsdatei laden" \
  "/c<Konfigurationsdatei> Konfigurationsdatei benutzen" \
  "/?                      Diesen Text anzeigen" \
  "Die Parameter müssen durch Leerzeichen voneinander getrennt sein!" \
  "Zwischen Kommando und Dateiname darf kein Leerzeichen stehen!"; do
  grep -qxF -- "$line" <<<"$screen" || e2e_fail "missing line: $line"
done
grep -qF "Molvenda V 5.01" <<<"$screen" || e2e_fail "no banner"
e2e_finish
