#!/usr/bin/env bash
# The run command on a checkout that another user built: a copy of the scripts and of a
# build folder (the stand-in program and, in place of the designer, a probe that runs the
# designer's update check on the settings it is given), owned by the user running this
# test and not writable by the user that runs the command.
#
#   test_run_designer.sh <source folder> <stand-in program> <probe program>
#
# As root a user of its own is made for the run (and removed after); as another user the
# run is that user's own, with the build folder made read-only. Exits with 77 (skipped)
# only when, as root, no user can be made.
set -euo pipefail
source_dir="$1"
standin_program="$2"
probe_program="$3"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work="$(mktemp -d /tmp/pelmark-run-test-XXXXXX)"
chmod 755 "$work"
run_user=""
made_user=""
cleanup() {
  # The stand-in of the run goes with the test.
  if [ -n "$run_user" ] && [ -x "$work/checkout/scripts/run-designer.sh" ]; then
    as_user "$work/checkout/scripts/run-designer.sh" --stop-standin >/dev/null 2>&1 || true
  fi
  if [ -n "$made_user" ]; then
    userdel "$made_user" >/dev/null 2>&1 || true
  fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

home="$work/home"
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v useradd >/dev/null || ! command -v runuser >/dev/null; then
    echo "SKIP: useradd or runuser is missing: no second user can be made on this machine"
    exit 77
  fi
  name="pelmark-run-$$"
  if ! useradd --home-dir "$home" --create-home --shell /bin/bash --user-group "$name" >/dev/null 2>&1; then
    echo "SKIP: the user $name could not be made on this machine"
    exit 77
  fi
  made_user="$name"
  run_user="$name"
else
  run_user="$(id -un)"
  mkdir -p "$home"
fi

# The run user's environment: nothing of this test's but the path.
as_user() {
  local environment=(env -i "HOME=$home" "PATH=$PATH" "LANG=C.UTF-8" "QT_QPA_PLATFORM=offscreen")
  if [ -n "$made_user" ]; then
    runuser -u "$made_user" -- "${environment[@]}" "$@"
  else
    "${environment[@]}" "$@"
  fi
}

# The checkout as its builder left it. The build steps must not run: they fail loudly.
checkout="$work/checkout"
built="$checkout/build/relwithdebinfo"
mkdir -p "$checkout/scripts" "$built/bin"
cp "$source_dir/scripts/run-designer.sh" "$checkout/scripts/"
for step in install-deps.sh build.sh; do
  printf '#!/usr/bin/env bash\necho "the build step %s ran" >&2\nexit 1\n' "$step" >"$checkout/scripts/$step"
  chmod +x "$checkout/scripts/$step"
done
cp "$standin_program" "$built/bin/pelmark-standin"
cp "$probe_program" "$built/bin/pelmarkdesigner"
chmod -R a+rX,go-w "$checkout"
if [ -z "$made_user" ]; then
  chmod a-w "$built"
fi
touch "$work/before"

run() {
  as_user "$checkout/scripts/run-designer.sh" "$@" 2>&1 | tee "$work/out"
}
line() {
  grep -m 1 "^$1" "$work/out" | sed "s/^$1//"
}

echo "--- first run as $run_user"
run || fail "the first run failed"
grep -qxF "The build folder $built is not writable by $run_user: the build step is skipped, the programs built there are run." "$work/out" \
  || fail "no line about the skipped build step"
grep -q "the build step .* ran" "$work/out" && fail "a build step ran"
grep -qxF "Sample login: dealer id 1001, login operator, password Stand-in-2718" "$work/out" \
  || fail "no sample login"
address="$(line 'Stand-in terminal server: ' | cut -d' ' -f1)"
pid="$(line 'Stand-in terminal server: ' | sed -n 's/.*(pid \([0-9]*\);.*/\1/p')"
if [ -z "$address" ] || [ -z "$pid" ]; then
  fail "no stand-in address or pid"
fi
update_url="$(line 'Update information: ' | cut -d' ' -f1)"
case "$update_url" in
  "$address/"*) ;;
  *) fail "the update information $update_url is not the stand-in's ($address)" ;;
esac
grep -q "^Update information: .* (nothing newer than " "$work/out" || fail "the stand-in offers newer versions"
[ "$(line 'probe connection: ')" = "${address#https://}" ] || fail "the designer's settings do not name the stand-in"
[ "$(line 'probe update information: ')" = "$update_url" ] || fail "the designer's update check asks elsewhere"
check="$(line 'probe check: ')"
case "$check" in
  "No available updates after "*) ;;
  *) fail "the update check ended with: $check" ;;
esac
ms="$(echo "$check" | sed -n 's/.* after \([0-9]*\) ms/\1/p')"
[ "$ms" -lt 15000 ] || fail "the update check took $ms ms"

# The run state is the run user's own, in that user's state folder, and readable by that
# user only; nothing was written into the checkout.
state="$(line 'Run state: ')"
case "$state" in
  "$home/.local/state/pelmark/run-"*) ;;
  *) fail "the run state $state is not in the user's state folder" ;;
esac
for folder in "$state" "$state/standin" "$state/designer"; do
  [ "$(stat -c '%U %a' "$folder")" = "$run_user 700" ] || fail "$folder is $(stat -c '%U %a' "$folder")"
done
[ -z "$(find "$checkout" -newer "$work/before" -print -quit)" ] || fail "the run wrote into the checkout"
[ "$(stat -c %U /proc/"$pid")" = "$run_user" ] || fail "the stand-in does not run as $run_user"

# A key of the designer's own settings stays over the next run.
settings="$state/designer/config/Quorvex/PelmarkDesigner.conf"
as_user sed -i 's/^\[UPDATES\]$/[UPDATES]\nlastCheck=kept/' "$settings"
as_user bash -c "printf '[EDITOR]\ngrid=7\n' >>'$settings'"

echo "--- second run: the stand-in runs on"
run || fail "the second run failed"
[ "$(line 'Stand-in terminal server: ' | sed -n 's/.*(pid \([0-9]*\);.*/\1/p')" = "$pid" ] \
  || fail "the stand-in was started again"
for key in lastCheck=kept grid=7; do
  grep -qx "$key" "$settings" || fail "the designer's own key $key was lost"
done
[ "$(grep -c '^infoUrl=' "$settings")" = 1 ] || fail "the update address is written more than once"

echo "--- third run: newer versions offered"
run --offer-update || fail "the run with --offer-update failed"
grep -qxF "The stand-in runs with other update information: it is started again." "$work/out" \
  || fail "the stand-in was not started again for the update road"
grep -q "^Update information: .* (newer versions offered)" "$work/out" || fail "no newer versions offered"
check="$(line 'probe check: ')"
case "$check" in
  "Updates found after "*) ;;
  *) fail "the update check with newer versions ended with: $check" ;;
esac

echo "--- stop"
run --stop-standin || fail "--stop-standin failed"
grep -q "^The stand-in terminal server (pid [0-9]*) was stopped.$" "$work/out" || fail "the stand-in was not stopped"
new_pid="$(line 'The stand-in terminal server (pid ' | cut -d')' -f1)"
for _ in $(seq 1 50); do
  kill -0 "$new_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$new_pid" 2>/dev/null && fail "the stand-in $new_pid still runs"

echo "--- a checkout with no build folder yet is built"
fresh="$work/fresh"
mkdir -p "$fresh/scripts"
cp "$checkout/scripts/"* "$fresh/scripts/"
if [ -n "$made_user" ]; then
  chown -R "$made_user" "$fresh"
fi
as_user "$fresh/scripts/run-designer.sh" >"$work/out" 2>&1 && fail "the run without a build succeeded"
grep -q "the build step install-deps.sh ran" "$work/out" || fail "the build step was skipped: $(cat "$work/out")"
echo "PASS"
