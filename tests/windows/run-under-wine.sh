#!/usr/bin/env bash
# Runs the Windows layer program under Wine, in a Wine prefix of its own, with Wine's null
# display driver: no display is needed, and no shell's notification area is there.
#   run-under-wine.sh PROGRAM.exe PREFIX_DIR
# Exits 77 (skipped) when Wine is missing or cannot start here; otherwise with the
# program's result.
set -uo pipefail
program="$1"
# Wine takes only an absolute prefix path.
export WINEPREFIX="$(realpath -m "$2")"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko install prompts while the prefix is made, and no debugger on a crash:
# a crashed program ends and its test fails.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY

skip() {
  echo "SKIP: $*"
  exit 77
}

command -v wine >/dev/null && command -v wineserver >/dev/null \
  || skip "Wine is not installed (Debian: wine, wine64; scripts/install-deps.sh installs them)"
start=$SECONDS
mkdir -p "$WINEPREFIX"
# Every Wine process of this prefix ends with the script.
trap 'wineserver -k 2>/dev/null' EXIT

if [ ! -f "$WINEPREFIX/.zarn-ready" ]; then
  if ! output="$(timeout 180 wineboot --init 2>&1)"; then
    echo "$output" | tail -5
    skip "Wine cannot start here (wineboot --init failed)"
  fi
  # The null driver lets a program make windows without a display; it must be set before the
  # first window of the prefix is made, so the server starts again afterwards.
  timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null \
    || skip "Wine cannot start here (reg add failed)"
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  touch "$WINEPREFIX/.zarn-ready"
fi
echo "Wine prefix ready after $((SECONDS - start)) s"

# Wine derives a user's protection key from the account name, which it takes from USER.
blob='C:\other-user.blob'
rm -f "$WINEPREFIX/drive_c/other-user.blob"
if ! USER=zarn-other-user LOGNAME=zarn-other-user timeout 60 wine "$program" --protect-as-other-user "$blob"; then
  echo "the program could not protect a blob as another user"
  exit 1
fi

timeout 240 wine "$program" --other-user-blob "$blob"
result=$?
echo "Wine step took $((SECONDS - start)) s"
exit "$result"
