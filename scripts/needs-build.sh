#!/usr/bin/env bash
# needs-build.sh STAMP ROOT BUILD: exit 0 when the program must be built (and
# the packages checked) before a start: no stamp of a successful build, no
# program, or a file or folder of the source tree newer than the stamp (a
# removed or added file makes its folder newer). Exit 1 when nothing changed.
# Build folders (the chosen one, and build-* beside the sources) and git's own
# files are not sources.
set -euo pipefail
stamp="$1" root="$2" build="$3"
[ -f "$stamp" ] && [ -x "$build/Vellix" ] || exit 0
newer=$(find "$root" \( -path "$build" -o -path "$root/build-*" -o -path "$root/.git" \) -prune -o -newer "$stamp" -print -quit)
[ -n "$newer" ]
