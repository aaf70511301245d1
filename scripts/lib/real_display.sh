# shellcheck shell=bash
# The set-up shared by the scripts that drive the tool with real keys on a virtual X display
# (check_jog_hold, check_close_keys). Sourced after `set -euo pipefail`. It keeps a scratch
# folder in $work and the processes started in $pids; both go when the script ends.

# Exits with 2 unless Xvfb and xdotool are installed; $1 names the script.
need_display_tools() {
  local tool
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$1: $tool is not installed" >&2; exit 2; }
  done
}

work=$(mktemp -d)
pids=()
end_display_work() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_display_work EXIT

# A display of our own; Xvfb writes its number once it listens.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# Starts a simulated amplifier on a copy of the sample installation in folder $1 and the tool
# of build folder $2 against it: sim_pid and tool_pid name them, main_window the tool's first
# window. The amplifier logs what it receives in $1/requests, the tool its output in
# $1/tool.log. Fails when the tool shows no window. A third argument names a function that
# is given the installation folder to change before the tool starts; the array ampsim_args
# holds further options of the amplifier (such as --reply-delay MS).
ampsim_args=()
start_tool() {
  local dir=$1 build=$2 patch=${3:-}
  mkdir -p "$dir/install"
  cp -r "$build/sample/." "$dir/install/"
  rm -f "$dir/install/.stamp"
  [ -z "$patch" ] || "$patch" "$dir/install"
  "$build/tools/ampsim/ampsim" --install "$dir/install/" --log "$dir/requests" "${ampsim_args[@]}" >"$dir/device" </dev/null &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$dir/device" ] && break; sleep 0.1; done
  cat >"$dir/registry.ini" <<INI
[HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARVELDON\\TAVRIN5K\\CurrentVersion]
SystemFilePath=$dir/install/
SystemFontName=IPAPGothic
MachineAdd=0
UserCorp=check
UserName=check
[Ports]
Port1=$(head -n 1 "$dir/device")
INI
  ASAN_OPTIONS=detect_leaks=0 TAVRIN5K_REGISTRY="$dir/registry.ini" "$build/app/tavrin5k" >"$dir/tool.log" 2>&1 &
  tool_pid=$!
  main_window=""
  for _ in $(seq 200); do
    main_window=$(xdotool search --onlyvisible --name . 2>/dev/null | head -n 1 || true)
    [ -n "$main_window" ] && break
    sleep 0.1
  done
  [ -n "$main_window" ]
}
