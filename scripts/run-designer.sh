#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the designer against the
# stand-in terminal server of this build.
#
#   ./scripts/run-designer.sh                 start the stand-in when none of this build
#                                             answers, then the designer on settings and
#                                             data folders of its own under the build folder
#   ./scripts/run-designer.sh --no-standin    the designer on the user's own settings
#   ./scripts/run-designer.sh --stop-standin  stop the stand-in of this build and leave
#
# Further arguments go to the designer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMARK_BUILD_DIR:-$root/build}"

use_standin=1
stop_standin=0
args=()
for arg in "$@"; do
  case "$arg" in
    --no-standin) use_standin=0 ;;
    --stop-standin) stop_standin=1 ;;
    *) args+=("$arg") ;;
  esac
done

standin_dir="$build/standin-run"
pid_file="$standin_dir/standin.pid"
out_file="$standin_dir/standin.out"
standin_program="$build/bin/pelmark-standin"

# The pid of the stand-in of this build while it runs; empty otherwise.
standin_pid() {
  [ -f "$pid_file" ] || return 0
  local pid
  pid="$(tr -dc '0-9' <"$pid_file")"
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  # Only a process of this build's stand-in program counts.
  if [ -r "/proc/$pid/exe" ] && [ "$(readlink -f "/proc/$pid/exe")" != "$(readlink -f "$standin_program")" ]; then
    return 0
  fi
  echo "$pid"
}

# A value line ("address: ...") of what the stand-in printed.
standin_value() {
  sed -n "s/^$1: //p" "$out_file" | head -n 1
}

if [ "$stop_standin" = 1 ]; then
  pid="$(standin_pid)"
  if [ -n "$pid" ]; then
    kill "$pid"
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "The stand-in terminal server (pid $pid) was stopped."
  else
    echo "No stand-in terminal server of this build runs."
  fi
  rm -f "$pid_file"
  exit 0
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
program="$build/bin/pelmarkdesigner"
if [ ! -x "$program" ]; then
  echo "The designer program was not built: $program is missing." >&2
  exit 1
fi

if [ "$use_standin" = 1 ]; then
  mkdir -p "$standin_dir"
  chmod 700 "$standin_dir"
  if [ -z "$(standin_pid)" ]; then
    rm -f "$pid_file" "$out_file"
    # Detached from this shell, so that it stays up for later runs and for the designer
    # process that a change of user starts.
    nohup setsid "$standin_program" --port 0 --address 127.0.0.1 \
      --cert-dir "$standin_dir/certificates" --pid-file "$pid_file" \
      --upload-dir "$standin_dir/uploads" >"$out_file" 2>&1 </dev/null &
    for _ in $(seq 1 300); do
      if [ -n "$(standin_value address)" ] && [ -n "$(standin_pid)" ]; then
        break
      fi
      sleep 0.1
    done
    if [ -z "$(standin_value address)" ] || [ -z "$(standin_pid)" ]; then
      echo "The stand-in terminal server did not start:" >&2
      cat "$out_file" >&2 || true
      exit 1
    fi
  fi
  address="$(standin_value address)"
  port="${address##*:}"
  ca_file="$(standin_value 'ca certificate')"

  # Settings and data of their own, so that the user's settings stay untouched.
  run_dir="$build/designer-run"
  config="$run_dir/config"
  mkdir -p "$config/Quorvex" "$run_dir/app"
  chmod 700 "$run_dir"
  settings="$config/Quorvex/PelmarkDesigner.conf"
  touch "$settings"
  # The "CONNECTION" group names the stand-in; every other group is kept.
  awk 'BEGIN { skip = 0 }
       /^\[/ { skip = ($0 == "[CONNECTION]") }
       !skip { print }' "$settings" >"$settings.new"
  {
    echo "[CONNECTION]"
    echo "host=127.0.0.1"
    echo "port=$port"
    echo "images_host=127.0.0.1"
    echo "images_port=$port"
  } >>"$settings.new"
  mv "$settings.new" "$settings"

  echo "Stand-in terminal server: $address (pid $(standin_pid); stop it with $0 --stop-standin)"
  echo "Sample login: dealer id $(standin_value 'dealer id'), login $(standin_value login), password $(standin_value password)"
  export PELMARK_EXTRA_CA_FILE="$ca_file"
  export XDG_CONFIG_HOME="$config"
  export PELMARK_APP_DIR="$run_dir/app"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the designer under a virtual X server (xvfb-run)."
  exec xvfb-run -a "$program" "${args[@]+"${args[@]}"}"
fi
exec "$program" "${args[@]+"${args[@]}"}"
