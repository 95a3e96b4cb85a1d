#!/usr/bin/env bash
# Installs, builds and runs every test. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLIX_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
# The tests' private PostgreSQL cluster runs as the unprivileged postgres user. A root folder that other
# users cannot even pass through (a chroot made in a private temporary folder) stops every unprivileged
# program, so let them pass through it (search only, no listing). A usual root folder already allows it.
if [ "$(id -u)" -eq 0 ] && [ -z "$(find / -maxdepth 0 -perm -o+x)" ]; then
  echo "test.sh: other users cannot pass through / here; allowing it (chmod o+x /) for the tests' PostgreSQL" >&2
  chmod o+x /
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
