# The part every scripted run shares. Each tests/e2e/NAME.sh starts with
#
#   source "$(dirname "$0")/lib/driver.sh" "$@"
#
# and is called by the test list as `NAME.sh RUNNER WORK`. After the source line the script
# stops at its first failing command and runs in WORK, emptied first, and has:
#
#   $e2e $runner $work        the scripts' folder, the runner (absolute) and the work folder
#   built_assets              prints the assets built beside the runner (an absolute path)
#   play SCRIPT TRACE ERR [OPTIONS...]
#                             runs the runner headless on SCRIPT ("-": none), writing its trace
#                             to TRACE and its standard error to ERR; a failing run shows ERR
#   check [ARGS...]           runs the Python program on standard input with tracecheck (the
#                             trace and dump readers, lib/tracecheck.py) importable
#
# This file sits in lib/ so that the test list, made of tests/e2e/*.sh, does not take it for a test.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 RUNNER WORK" >&2
  exit 2
fi
e2e=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
runner=$(realpath "$1")
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

built_assets() {
  local assets
  assets=$(dirname "$runner")/assets
  [ -d "$assets" ] || assets=$(dirname "$runner")/../../assets  # beside an emulated runner
  (cd "$assets" && pwd)
}

play() {
  local script=$1 trace=$2 err=$3 status=0
  shift 3
  if [ "$script" = - ]; then
    "$runner" --headless --trace "$trace" "$@" 2>"$err" || status=$?
  else
    "$runner" --headless --script "$script" --trace "$trace" "$@" 2>"$err" || status=$?
  fi
  if [ "$status" != 0 ]; then
    echo "the runner stopped with exit $status on ${script/#-/no script}:" >&2
    cat "$err" >&2
    return 1
  fi
}

check() {
  PYTHONPATH="$e2e/lib" PYTHONDONTWRITEBYTECODE=1 python3 - "$@"
}
