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
tests=(ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
# Tests that stand a pseudo-terminal in for a printer or device port need /dev/pts. A chroot that
# binds /dev without its submounts has none; then the tests run in a mount namespace of their own
# whose /dev is made private first, so the devpts instance mounted there goes away with them and
# reaches no other mount of the machine. Where that cannot be done, those tests say why they skip.
if [ ! -e /dev/pts/ptmx ] && [ "$(id -u)" -eq 0 ] && unshare --mount --propagation unchanged true 2>/dev/null; then
  echo "test.sh: /dev/pts is not mounted here; running the tests with a private devpts" >&2
  exec unshare --mount --propagation unchanged sh -c '
    if ! { mount --make-rprivate /dev && mkdir -p /dev/pts &&
           mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts /dev/pts; }; then
      echo "test.sh: no private devpts could be mounted; the pseudo-terminal tests will skip" >&2
    fi
    exec "$@"' sh "${tests[@]}"
fi
"${tests[@]}"
