#!/usr/bin/env bash
# The log under real locales: en_US.UTF-8 writes the time as the locale's
# %r does (12-hour, AM/PM); hu_HU.ISO-8859-2 writes "ó" as the one Latin-2
# byte 0xF3. The locales are generated here when missing (needs root).
# scenario: lock=system-locales
set -u
here=$(dirname "$0")
source "$here/../../e2e/linux_driver.sh"
scenario_begin locales
start_desktop || exit 1

have_locale() { locale -a 2>/dev/null | grep -qix "$1"; }
ensure_locale() {  # NAME INPUT CHARMAP
  have_locale "$1" && return 0
  [[ $(id -u) -eq 0 ]] || { echo "  (generating $1 needs root)"; return 1; }
  localedef -i "$2" -f "$3" "$1" 2>/dev/null || have_locale "$1"
}
check "en_US.UTF-8 is available" ensure_locale en_US.UTF-8 en_US UTF-8
check "hu_HU.ISO-8859-2 is available" ensure_locale hu_HU.ISO-8859-2 hu_HU ISO-8859-2
# localedef names it hu_HU.iso88592 in the list; either spelling selects it.

log="$E2E_WORK/mem.log"
logged() { [[ -s "$log" ]] && (($(grep -c '' "$log") >= 2)); }
# One run logging under LOCALE for a few ticks; leaves mem.log.
log_under() {
  rm -f "$log"
  start_program --locale "$1" || return 1
  wait_until 10 icon_docked || return 1
  tray_menu_choose n
  wait_until 10 logged || return 1
  tray_menu_choose n
  stop_program
}

check "a run under en_US.UTF-8 logs" log_under en_US.UTF-8
first=$(head -n 1 "$log")
designator=$(LC_ALL=en_US.UTF-8 date +%p)
echo "  first line: $first (the locale's %r now: $(LC_ALL=en_US.UTF-8 date +%r))"
twelve_hour() { grep -qE '^(0[1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9] (AM|PM) Szabad memória: ' <<<"$first"; }
check "the time is 12-hour with AM/PM, as %r gives" twelve_hour
check "with the designator of the hour ($designator)" grep -q "^[0-9:]* $designator " <<<"$first"
check "and the text in UTF-8" grep -qF 'Szabad memória:' <<<"$first"

check "a run under hu_HU.ISO-8859-2 logs" log_under hu_HU.ISO-8859-2
latin2=$(LC_ALL=C grep -c $'Szabad mem\xf3ria: ' "$log")
lines=$(LC_ALL=C grep -c '' "$log")
check "every line has 'ó' as the single byte 0xF3 ($latin2 of $lines)" test "$latin2" -eq "$lines"
check "and none has UTF-8's two bytes" bash -c "! LC_ALL=C grep -q \$'\\xc3\\xb3' '$log'"
check "the time is the locale's 24-hour %T" \
  bash -c "LC_ALL=C grep -qE '^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9] Szabad' '$log'"
scenario_end
