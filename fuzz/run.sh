#!/usr/bin/env bash
# Builds the harnesses with clang, ASan, UBSan and libFuzzer into build-fuzz/
# and runs each (or those named) for SECONDS (default 600), a few at a time.
# Prints a line per harness and exits non-zero when any found a crash, hang,
# out-of-memory or sanitizer report in the project's code.
#
#   fuzz/run.sh [SECONDS] [HARNESS...]
#
# VELLIX_FUZZ_JOBS: harnesses run at once (default 4).
# VELLIX_FUZZ_BUILD_DIR: the build folder (default build-fuzz/ in the checkout).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLIX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
[ $# -gt 0 ] && shift
jobs="${VELLIX_FUZZ_JOBS:-4}"
timeout_s=10
rss_mb=2048

if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh [SECONDS] [HARNESS...]" >&2
  exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
  # Debug keeps assert() and Q_ASSERT; the fuzz flags add -O1.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELLIX_FUZZ=ON -DBUILD_TESTING=OFF || exit 2
fi
cmake --build "$build" --parallel "$(nproc)" || exit 2

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for source in "$root"/fuzz/*_fuzzer.cpp; do
    name="$(basename "$source" _fuzzer.cpp)"
    harnesses+=("$name")
  done
fi
for name in "${harnesses[@]}"; do
  if [ ! -x "$build/fuzz/${name}_fuzzer" ]; then
    echo "no harness named $name" >&2
    exit 2
  fi
done

# UBSan stops at its first report; leaks are not checked (Qt's one-time
# allocations at start-up and shut-down would drown everything else).
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:handle_abort=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
stamp="$(date -u +%Y%m%dT%H%M%SZ)"

fuzz_one() {
  local name="$1"
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name" work="$build/work/$name"
  mkdir -p "$corpus" "$artifacts" "$work" "$build/logs"
  # Artifacts of earlier runs are kept aside, so that this run counts its own.
  if compgen -G "$artifacts/*-*" > /dev/null; then
    mkdir -p "$artifacts/previous/$stamp"
    mv "$artifacts"/*-* "$artifacts/previous/$stamp/"
  fi
  for seed in "$root/fuzz/seeds/$name" "$root/fuzz/corpus/$name"; do
    [ -d "$seed" ] && cp -n "$seed"/* "$corpus/" 2> /dev/null
  done
  # Fork mode: a crash, hang or out-of-memory is saved and fuzzing goes on,
  # so one fault (in a library that is not ours, say) cannot end the run;
  # every saved input is triaged afterwards.
  # The harnesses' private folders, in memory when possible; removed afterwards
  # (a crashed process leaves its own behind).
  local shm="$work/tmp"
  [ -d /dev/shm ] && [ -w /dev/shm ] && shm="/dev/shm/vellix-fuzz-$name-$$"
  mkdir -p "$shm"
  (cd "$work" && TMPDIR="$work" VELLIX_FUZZ_TMPDIR="$shm" "$build/fuzz/${name}_fuzzer" -fork=1 -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus") > "$build/logs/$name.log" 2>&1
  rm -rf "$shm"
}

# The first frame of a report that is neither a runtime (sanitizers, libFuzzer,
# C and C++ libraries, Qt's assertion) nor an allocator says where the fault is.
# Frames in system headers (a vector's index check, a Qt container) were inlined
# into the code that called them, so the caller is blamed.
first_frame() {
  grep -E '^ *#[0-9]+ 0x' "$1" | grep -vE ' (/usr/include/|/usr/lib/gcc/|/usr/bin/\.\./lib/gcc/)' |
    grep -vE ' in (__sanitizer|__asan|__ubsan|__interceptor_|__interception|fuzzer::|LLVMFuzzerRunDriver|main |_start|__libc_|abort|raise|gsignal|__assert_fail|__assert_fail_base|qt_assert|qt_assert_x|qt_message_fatal|QMessageLogger|qFatal|operator new|operator delete|malloc|calloc|realloc|free|memcpy|memmove|memset|strlen|pthread_kill|__pthread_kill)' |
    grep -vE '(libc\.so|libstdc\+\+\.so|libgcc_s\.so|compiler-rt|/sanitizer_common/|/asan/|/ubsan/|/fuzzer/)' |
    head -n 1
}

# Replays one saved input and says whose fault it is: "project" when the fault
# is in our code (or an exception escaped everything), "third-party" otherwise.
triage_one() {
  local name="$1" artifact="$2" report="$2.txt"
  local shm
  shm="$(mktemp -d "$build/work/$name/triage-XXXXXX")"
  # The malloc limit makes one huge allocation report where it was asked for.
  (cd "$build/work/$name" && VELLIX_FUZZ_TMPDIR="$shm" timeout $((timeout_s * 6)) "$build/fuzz/${name}_fuzzer" \
    -timeout="$timeout_s" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb" "$artifact") > "$report" 2>&1
  rm -rf "$shm"
  # Sources are named from the build folder: make them plain checkout paths.
  sed -i "s#$build/\.\./#$root/#g" "$report"
  local frame where project_frame
  frame="$(first_frame "$report")"
  project_frame="$(grep -E '^ *#[0-9]+ 0x' "$report" | grep -F " $root/" | grep -vF "$root/fuzz/" | head -n 1 |
    sed -E 's/^ *#[0-9]+ 0x[0-9a-f]+ in //')"
  if grep -qE ' in (std::terminate|__cxa_throw|__cxxabiv1::__terminate)' "$report"; then
    where="project (an exception escaped)"
  elif [ -z "$frame" ]; then
    if grep -qE '^==[0-9]+==|ERROR: libFuzzer|runtime error:' "$report"; then
      where="project (no stack)"
    else
      where="unconfirmed (did not reproduce)"
    fi
  elif [[ "$frame" == *" $root/"* ]]; then
    where="project"
  elif [[ "$frame" =~ $contained_libraries ]]; then
    # The program runs these libraries in a helper process with memory and
    # time limits, so even a hang or a huge allocation inside one is theirs.
    where="third-party"
  elif grep -q 'ERROR: libFuzzer: timeout' "$report" && [ -n "$project_frame" ]; then
    # A hang stops wherever it happens to be (often inside a library that our
    # loop keeps calling): any frame of ours on the stack makes it ours.
    where="project (hang)"
  else
    where="third-party"
  fi
  echo "$where|${frame# *}|${project_frame:-none}"
}

# One line for one saved input, for triage.txt.
triage_line() {
  local name="$1" artifact="$2" where frame project_frame
  IFS='|' read -r where frame project_frame <<< "$(triage_one "$name" "$artifact")"
  echo "$(basename "$artifact"): $where; first frame: ${frame:-none}; first project frame: $project_frame"
}
# Libraries the program only calls in a limited helper process (.xlsx reading).
contained_libraries='liborcus'
export -f first_frame triage_one triage_line
export root build timeout_s rss_mb contained_libraries

echo "fuzzing ${#harnesses[@]} harnesses for ${seconds}s each, $jobs at a time; logs in $build/logs/"
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n
  done
  fuzz_one "$name" &
done
wait

status=0
printf '%-12s %12s %8s %8s\n' harness runs project other
for name in "${harnesses[@]}"; do
  log="$build/logs/$name.log" artifacts="$build/artifacts/$name"
  runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)"
  if [ -z "$runs" ]; then
    runs="$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')"
  fi
  # Saved inputs are replayed a few at a time; each replay starts afresh.
  find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) \
    ! -name '*.txt' -print0 | xargs -0 -r -P "$jobs" -I{} bash -c 'triage_line "$0" "$1"' "$name" {} |
    sort > "$artifacts/triage.txt"
  project="$(grep -c ': project' "$artifacts/triage.txt")"
  other="$(grep -cE ': (third-party|unconfirmed)' "$artifacts/triage.txt")"
  printf '%-12s %12s %8d %8d\n' "$name" "${runs:-?}" "$project" "$other"
  # Every fault of ours in full; the others counted by the frame they stopped in.
  grep -E ': (project|unconfirmed)' "$artifacts/triage.txt" | sed 's/^/    /'
  grep ': third-party' "$artifacts/triage.txt" |
    sed -E 's/^[^:]*: third-party; first frame: *#[0-9]+ 0x[0-9a-f]+ *//; s/ \(BuildId[^)]*\)//; s/; first project frame: / from /' |
    sort | uniq -c | sed -E 's/^ *([0-9]+) /    third-party x\1: /'
  if [ "$project" -gt 0 ] || [ -z "$runs" ]; then
    status=1
  fi
done
exit "$status"
