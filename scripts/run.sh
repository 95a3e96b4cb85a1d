#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vellix on a program folder of
# its own under the build tree, so a first run needs no set-up. When nothing
# changed since the last successful build, it starts the program at once.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLIX_BUILD_DIR:-$root/build}"
stamp="$build/.run-stamp"

if "$root/scripts/needs-build.sh" "$stamp" "$root" "$build"; then
  mkdir -p "$build"
  # Taken before the build, so a file saved while it runs counts as changed next time.
  touch "$stamp.new"
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
  mv -f "$stamp.new" "$stamp"
fi

export VELLIX_HOME="${VELLIX_HOME:-$build/run/home}"
export VELLIX_SYSTEM_DIR="${VELLIX_SYSTEM_DIR:-$build/run/system}"
mkdir -p "$VELLIX_HOME" "$VELLIX_SYSTEM_DIR"
# A program folder without any account set gets the demo set, so the login has one to offer.
"$build/vellix-demo-set"
# No display (a server, CI): draw off screen, and say so.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set). Vellix draws off screen, where its windows cannot be seen; every message it shows is also written here, on stderr; press Ctrl+C to end it." >&2
fi
exec "$build/Vellix" "$@"
