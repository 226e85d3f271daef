#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the designer against the
# stand-in terminal server of this build.
#
#   ./scripts/run-designer.sh                 start the stand-in when none of this build
#                                             answers, then the designer on settings and
#                                             data folders of its own
#   ./scripts/run-designer.sh --offer-update  the same, with a stand-in update service
#                                             that offers newer versions (the update road)
#   ./scripts/run-designer.sh --no-standin    the designer on the user's own settings
#   ./scripts/run-designer.sh --stop-standin  stop the stand-in of this build and leave
#
# The build is $CMAKE_BUILD_TYPE (default RelWithDebInfo), in build/<build type in lower
# case> (build/relwithdebinfo), or in $PELMARK_BUILD_DIR. The run state (the stand-in's
# certificates, pid and uploads, the designer's settings and data) lies in the user's own
# state folder, one per build folder, so that every user of a built checkout runs with a
# state of their own. A build folder the user cannot write is not built again; its
# programs are run as they are.
#
# Further arguments go to the designer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
type="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
build="${PELMARK_BUILD_DIR:-$root/build/${type,,}}"

use_standin=1
stop_standin=0
offer_update=0
args=()
for arg in "$@"; do
  case "$arg" in
    --no-standin) use_standin=0 ;;
    --stop-standin) stop_standin=1 ;;
    --offer-update) offer_update=1 ;;
    *) args+=("$arg") ;;
  esac
done

# The state of this user for this build folder (the same key before the folder exists).
build_path="$(readlink -m "$build" 2>/dev/null || echo "$build")"
build_key="$(printf '%s' "$build_path" | sha256sum | cut -c1-16)"
state_home="${XDG_STATE_HOME:-${HOME:?HOME is not set}/.local/state}"
state="$state_home/pelmark/run-$build_key"
standin_dir="$state/standin"
pid_file="$standin_dir/standin.pid"
out_file="$standin_dir/standin.out"
standin_program="$build/bin/pelmark-standin"

# Folders of the user's own, readable by that user only.
make_private_folder() {
  (umask 077 && mkdir -p "$1")
  if [ -O "$1" ]; then
    chmod 700 "$1"
  fi
}

# The pid of this user's stand-in of this build while it runs; empty otherwise.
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
  sed -n "s/^$1: //p" "$out_file" 2>/dev/null | head -n 1
}

stop_running_standin() {
  local pid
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
}

if [ "$stop_standin" = 1 ]; then
  stop_running_standin
  exit 0
fi

# True when this user may build in the folder: it is writable, or it does not exist yet
# and the nearest folder above it that exists is writable.
may_build_in() {
  local folder="$1"
  while [ ! -e "$folder" ]; do
    folder="$(dirname "$folder")"
  done
  [ -d "$folder" ] && [ -w "$folder" ]
}

# Builds only where this user may write; another user runs what was built.
if may_build_in "$build"; then
  "$root/scripts/install-deps.sh"
  CMAKE_BUILD_TYPE="$type" "$root/scripts/build.sh"
else
  echo "The build folder $build is not writable by $(id -un): the build step is skipped, the programs built there are run."
fi
program="$build/bin/pelmarkdesigner"
if [ ! -x "$program" ]; then
  echo "The designer program was not built: $program is missing." >&2
  exit 1
fi

if [ "$use_standin" = 1 ]; then
  if [ ! -x "$standin_program" ]; then
    echo "The stand-in terminal server was not built: $standin_program is missing." >&2
    exit 1
  fi
  make_private_folder "$state"
  make_private_folder "$standin_dir"
  wanted_updates="current"
  [ "$offer_update" = 1 ] && wanted_updates="newer"
  running_updates="current"
  case "$(standin_value updates)" in newer*) running_updates="newer" ;; esac
  if [ -n "$(standin_pid)" ] && [ "$running_updates" != "$wanted_updates" ]; then
    echo "The stand-in runs with other update information: it is started again."
    stop_running_standin
  fi
  if [ -z "$(standin_pid)" ]; then
    rm -f "$pid_file" "$out_file"
    standin_args=(--port 0 --address 127.0.0.1 --cert-dir "$standin_dir/certificates"
      --pid-file "$pid_file" --upload-dir "$standin_dir/uploads")
    [ "$offer_update" = 1 ] && standin_args+=(--offer-update)
    # Detached from this shell, so that it stays up for later runs and for the designer
    # process that a change of user starts.
    nohup setsid "$standin_program" "${standin_args[@]}" >"$out_file" 2>&1 </dev/null &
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
  update_url="$(standin_value 'update information')"

  # Settings and data of their own, so that the user's settings stay untouched.
  run_dir="$state/designer"
  config="$run_dir/config"
  make_private_folder "$run_dir"
  mkdir -p "$config/Quorvex" "$run_dir/app"
  settings="$config/Quorvex/PelmarkDesigner.conf"
  touch "$settings"
  # The "CONNECTION" group names the stand-in and the "UPDATES" group's address of the
  # update information is the stand-in's; every other group and key is kept.
  awk -v url="$update_url" '
       BEGIN { group = ""; updates = 0 }
       /^\[/ {
         group = $0
         if (group == "[CONNECTION]") { next }
         if (group == "[UPDATES]") { print; if (!updates) { print "infoUrl=" url }; updates = 1; next }
       }
       group == "[CONNECTION]" { next }
       group == "[UPDATES]" && /^infoUrl=/ { next }
       { print }
       END { if (!updates) { print "[UPDATES]"; print "infoUrl=" url } }' "$settings" >"$settings.new"
  {
    echo "[CONNECTION]"
    echo "host=127.0.0.1"
    echo "port=$port"
    echo "images_host=127.0.0.1"
    echo "images_port=$port"
  } >>"$settings.new"
  mv "$settings.new" "$settings"

  echo "Stand-in terminal server: $address (pid $(standin_pid); stop it with $0 --stop-standin)"
  echo "Update information: $update_url ($(standin_value updates))"
  echo "Run state: $state"
  echo "Sample login: dealer id $(standin_value 'dealer id'), login $(standin_value login), password $(standin_value password)"
  export PELMARK_EXTRA_CA_FILE="$ca_file"
  export XDG_CONFIG_HOME="$config"
  export PELMARK_APP_DIR="$run_dir/app"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting the designer under a virtual X server (xvfb-run)."
  exec xvfb-run -a "$program" "${args[@]+"${args[@]}"}"
fi
exec "$program" "${args[@]+"${args[@]}"}"
