#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vellix on a program folder of
# its own under the build tree, so a first run needs no set-up.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLIX_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

export VELLIX_HOME="${VELLIX_HOME:-$build/run/home}"
export VELLIX_SYSTEM_DIR="${VELLIX_SYSTEM_DIR:-$build/run/system}"
mkdir -p "$VELLIX_HOME" "$VELLIX_SYSTEM_DIR"
# No display (a server, CI): draw off screen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/Vellix" "$@"
