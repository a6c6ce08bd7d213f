#!/usr/bin/env bash
# End to end: what the Windows edition writes and says. A "mem.log" that is
# a symbolic link (to a file, to a missing file, to a folder); the help
# message's lines and button; the About window's texts at their places in
# their fonts; the exit code after "Kilép".
# scenario: timeout=300
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/windows_driver.sh"
scenario_begin e2e_texts
start_desktop || exit 1

start_program "$E2E_WORK" || { echo "FAIL - the program did not start"; exit 1; }
check "'Ablakban' shows the window" show_window_from_menu || exit 1

# Switches logging with a click on "Naplózás" in the shown window (the tray
# menu's way is set_logging).
set_logging_in_window() {
  logging_is "$1" && return 0
  click_main 232 136
  wait_until 3 logging_is "$1"
}
lines_of() { LC_ALL=C grep -c '' "$1" 2>/dev/null || echo 0; }
more_lines() { (($(log_line_count "$1") >= $2)); }

# --- "mem.log" as a symbolic link.
printf 'kept line\r\n' >"$E2E_WORK/real.log"
ln -s real.log "$E2E_WORK/mem.log"
set_logging_in_window 1
check "a link to a file: the lines go into the file it names" wait_until 10 more_lines "$E2E_WORK/real.log" 2
set_logging_in_window 0
check "and the earlier content stays first" test "$(head -n 1 "$E2E_WORK/real.log")" == $'kept line\r'
check "and mem.log is still the link" test -L "$E2E_WORK/mem.log"

rm "$E2E_WORK/mem.log"
ln -s fresh.log "$E2E_WORK/mem.log"
set_logging_in_window 1
check "a link to a missing file: the first tick creates the file it names" \
  wait_until 10 more_lines "$E2E_WORK/fresh.log" 1
set_logging_in_window 0
sleep 1.2
all_lines() { [[ $(lines_of "$E2E_WORK/fresh.log") -eq $(log_line_count "$E2E_WORK/fresh.log") ]]; }
check "holding only whole program lines ($(lines_of "$E2E_WORK/fresh.log"))" all_lines
check "and mem.log is still the link" test -L "$E2E_WORK/mem.log"

rm "$E2E_WORK/mem.log"
mkdir "$E2E_WORK/folder"
ln -s folder "$E2E_WORK/mem.log"
set_logging_in_window 1
check "a link to a folder fails as a folder does: one error box" wait_until 10 one_error_box
check "reading 'I/O error 103.'" error_box_says "I/O error 103."
check "and nothing is written into the folder" test -z "$(ls -A "$E2E_WORK/folder")"
set_logging_in_window 0
probe press 'class:#32770' OK
wait_until 5 no_error_box || { probe press 'class:#32770' OK; wait_until 5 no_error_box; }
check "OK closes it" no_error_box

# --- The help message: Alt+S, S.
read -r cx cy < <(main_client)
xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
sleep 0.3
xdotool key alt+s
wait_until 3 menu_open && xdotool key s
help_open() { window_named_visible '^Information$'; }
check "Alt+S, S opens the help message 'Information'" wait_until 5 help_open
sleep 0.5
# Without probe's filter: the line breaks are carriage returns.
statics=$(wine "$WINPROBE_EXE" texts Information </dev/null 2>/dev/null | od -An -c | tr -s ' \n' ' ')
expected=$(printf 'Static\t%s\r%s\r%s\r\n' \
  "Az adatok frissítésének gyakoriságát a csúszkával lehet beállítani" \
  "A Nulláz gombbal a maximum és minimum értékeket lenullázza" \
  "Naplózáskor a program mappájába menti egy mem.log fájlba az értékeket" |
  od -An -c | tr -s ' \n' ' ')
check "its text is the three sentences, each ended by a lone CR but the last" \
  grep -qF -- "$expected" <<<"$statics"
buttons=$(probe children Information | awk -F'\t' '$1 == "Button"')
check "exactly one button, 'OK' ($(tr '\t\n' ' ;' <<<"$buttons"))" \
  test "$(cut -f2 <<<"$buttons")" == OK
# The lines as the message box's text control lays them out, in its font at
# its width: three, each sentence on one, none cut off. Taken from the layout,
# not from the screen's pixels, so that it holds with any fonts installed.
read -r lines fits _ < <(probe lines Information | awk -F'\t' '$3 ~ /^Az adatok/')
check "shown as three lines (${lines:-none})" test "${lines:-0}" -eq 3
check "which fit in the text's box" test "${fits:-0}" -eq 1
import -window root "${E2E_ARTIFACTS:-$E2E_WORK}/help-message.png" 2>/dev/null
xdotool key Return
help_closed() { ! help_open; }
check "Enter closes it" wait_until 5 help_closed

# --- The About window: read from the window, each label matched against
# its text drawn at its place in its font.
xdotool mousemove $((cx + 100)) $((cy + 50)) click 1
sleep 0.3
xdotool key alt+s
wait_until 3 menu_open && xdotool key n
check "Alt+S, N opens the About window" wait_until 5 about_visible
# The texts are read from the screen, so they must be on it first: a window
# just made is painted, and its pixels reach the X server, a moment after it
# shows (later on a loaded machine). Its last line drawn at all is the sign.
about_drawn() {
  local score
  score=$(probe textmatch class:PirkameroTForm2 0 232 193 13 11 0 FFFFFF 'Készült: 2006. február - március' | cut -f1)
  ((${score:-0} > 0))
}
wait_until 10 about_drawn
same() { [[ "$1" == "$2" ]]; }
check "its caption is 'Névjegy'" same "$(probe list | awk -F'\t' '$2 == "PirkameroTForm2" { print $3 }')" Névjegy
read -r client style exstyle _ < <(probe form class:PirkameroTForm2)
check "its client area is 193 x 248 ($client)" same "$client" client=193x248
exstyle=${exstyle#exstyle=}
tool_topmost() { (((exstyle & 0x80) && (exstyle & 0x8))); }
check "a topmost tool window ($exstyle)" tool_topmost
check "'OK' at 40,184, 113 x 41" same "$(probe children class:PirkameroTForm2)" $'Button\tOK\t40 184 113 41'
# A text too wide for its box in the face at hand is drawn smaller: "N-".
while IFS='|' read -r name box px text; do
  read -r l t w h <<<"$box"
  score=$(probe textmatch class:PirkameroTForm2 "$l" "$t" "$w" "$h" "$px" 0 FFFFFF "$text" | cut -f1)
  size="${px%-}-pixel letters"
  [[ "$px" == *- ]] && size+=", or smaller where the text would not fit"
  check "$name '$text' at $box in $size ($score%)" test "${score:-0}" -ge 60
  if ((${score:-0} < 60)); then
    # What the probe saw, for the record: where Wine has the window, and
    # the box's pixels against the expected letters.
    {
      echo "$name: window $(probe rect class:PirkameroTForm2), client at $(probe client class:PirkameroTForm2)"
      WINPROBE_DUMP=1 wine "$WINPROBE_EXE" textmatch class:PirkameroTForm2 "$l" "$t" "$w" "$h" "$px" 0 FFFFFF "$text" </dev/null 2>&1 | tr -d '\r'
    } >>"${E2E_ARTIFACTS:-$E2E_WORK}/about-textmatch.txt"
  fi
done <<'TABLE'
Label1|32 96 129 13|11-|Lombvigyázó program
Label4|32 112 121 13|11-|2.1
Label5|40 144 113 13|11-|Írta:
Label2|40 160 112 20|16-|Pirkamérő fejlesztői
Label3|0 232 193 13|11-|Készült: 2006. február - március
TABLE
# Unless the face at hand fits the author line only at 11 pixels, in which
# case it is drawn at the other lines' size by right.
IFS=$'\t' read -r _ _ fitted < <(probe textmatch class:PirkameroTForm2 40 160 112 20 16- 0 FFFFFF 'Pirkamérő fejlesztői')
if ((${fitted:-16} > 11)); then
  small=$(probe textmatch class:PirkameroTForm2 40 160 112 20 11 0 FFFFFF 'Pirkamérő fejlesztői' | cut -f1)
  check "the author line is not in the 11-pixel letters ($small%; it fits at $fitted)" test "${small:-100}" -lt 50
else
  echo "skip - the author line is not in the 11-pixel letters (the face at hand fits it only at $fitted)"
fi
import -window root "$E2E_WORK/about.png" 2>/dev/null && cp "$E2E_WORK/about.png" "${E2E_ARTIFACTS:-$E2E_WORK}/about.png" 2>/dev/null
xdotool key Return
wait_until 5 about_hidden

# --- "Kilép": the process ends with exit code 0.
tray_menu 2
ended() { ! program_running; }
check "'Kilép' ends the program" wait_until 10 ended
wait "$PROG_PID"
code=$?
PROG_PID=""
check "with exit code 0 ($code)" test "$code" -eq 0

scenario_end
