#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the designer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMARK_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
program="$build/bin/pelmarkdesigner"
if [ ! -x "$program" ]; then
  echo "Everything was built; the designer program has no entry point yet, so there is nothing to start."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the designer under a virtual X server (xvfb-run)."
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
