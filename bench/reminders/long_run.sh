#!/bin/bash
# The watcher's long run: a simulated month (March 2026, Berlin, with the change to
# summer time) at 20,000 faked seconds a real second, 2,000 appointments with leads 60
# and 10: every reminder must come exactly once, and the resident memory at the end
# must be that of the start (measured after the first simulated day). The monotonic
# clock is left real, so that the commands' time limit is one of real seconds.
#   bench/reminders/long_run.sh BUILD_DIR        (about two and a half minutes)
set -euo pipefail
build=$(realpath "${1:-build}")
molvenda="$build/program/molvenda"
make="$build/data/demo/make_appointments"
preload=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
rate=20000
work=$(mktemp -d /tmp/molvenda-remind-long.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
export TZ=Europe/Berlin HOME="$work" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
unset DBUS_SESSION_BUS_ADDRESS
printf 'LadeKalender=DEUTSCH\r\n' >MV4.CFG
start='2026-03-01 00:00:00'

entries=()
for ((i = 0; i < 2000; i++)); do
  minute=$(((i * 7919) % 1440))
  entries+=("$((i % 30 + 1))|$(printf '%02d:%02d' $((minute / 60)) $((minute % 60)))|Termin $i|0")
done
faketime "$start" "$make" MONAT.TQ7 "${entries[@]}"
cat >record.sh <<'SCRIPT'
#!/bin/sh
echo "$1|$2" >>"$RECORD"
SCRIPT
chmod +x record.sh
export RECORD="$work/record.txt"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
LD_PRELOAD=$preload FAKETIME="@$start x$rate" FAKETIME_DONT_FAKE_MONOTONIC=1 "$molvenda" --remind MONAT --lead 60,10 \
  --command ./record.sh "%TERMIN" "%VOR" </dev/null >watch.out 2>watch.err &
pid=$!
began=$(date +%s.%N)
sleep $(bc -l <<<"86400 * 1.5 / $rate")  # a day and a half
rss_start=$(rss $pid)
sleep $(bc -l <<<"86400 * 30 / $rate")   # to the end of the month and a little
rss_end=$(rss $pid)
cpu=$(awk '{print ($14 + $15) / 100}' "/proc/$pid/stat")
kill -TERM $pid
wait $pid
code=$?
ended=$(date +%s.%N)

given=$(wc -l <record.txt)
twice=$(cut -d'|' -f1 record.txt | sort | uniq -c | awk '$1 != 2' | wc -l)
late=$(awk -F'|' '$2 != 60 && $2 != 10' record.txt | wc -l)
echo "real seconds: $(bc -l <<<"$ended - $began" | cut -c1-6), watcher CPU seconds: $cpu, exit code $code"
echo "reminders given: $given (expected 4000), appointments not reminded exactly twice: $twice"
echo "given later than their minute (the command's start takes faked minutes at this rate): $late"
echo "resident memory: $rss_start kB after a day and a half, $rss_end kB at the end"
echo "error output: $(wc -l <watch.err) lines"; head -5 watch.err
[[ $code == 0 && $given == 4000 && $twice == 0 ]]
