# What ./run does with its command line and the build's output, apart so tests can use it.
# Source it from the repository's root folder.

# Options whose value is a path, for the runner and for the Java host.
run_path_options=" --script --trace --record --shots --data --assets --audio-out "

# An absolute form of a path given from the caller's folder ($1); "-" (standard output) stays.
run_from_caller() {
  case "$2" in
    -|/*) printf '%s' "$2" ;;
    *) printf '%s/%s' "$1" "$2" ;;
  esac
}

# Fills the array run_args with the options after CALLER, every path taken from CALLER.
run_resolve_args() {
  local caller=$1; shift
  local pending="" shot=0 arg name
  run_args=()
  for arg in "$@"; do
    if [ -n "$pending" ]; then run_args+=("$(run_from_caller "$caller" "$arg")"); pending=""; continue; fi
    if [ "$shot" = 2 ]; then shot=1; run_args+=("$arg"); continue; fi
    if [ "$shot" = 1 ]; then shot=0; run_args+=("$(run_from_caller "$caller" "$arg")"); continue; fi
    case "$arg" in
      --*=*)
        name=${arg%%=*}
        if [[ "$run_path_options" == *" $name "* ]]; then
          run_args+=("$name=$(run_from_caller "$caller" "${arg#*=}")"); continue
        fi ;;
      --shot) shot=2 ;;  # the Java host's --shot SECONDS FILE
      *) if [[ "$run_path_options" == *" $arg "* ]]; then pending=$arg; fi ;;
    esac
    run_args+=("$arg")
  done
}

# Builds the release targets named, its lines on standard error, without the two lines a
# build with nothing to do prints.
run_build() {
  set +e
  cmake --build --preset release --target "$@" 2>&1 \
    | grep -v -e '^\[0/[0-9]*\] Re-checking globbed directories' -e '^ninja: no work to do' >&2
  local status=${PIPESTATUS[0]}
  set -e
  return "$status"
}
