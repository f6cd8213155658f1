#!/usr/bin/env bash
# Installs whatever of tools/deps.txt is missing, then configures and builds
# one preset. Used by ./play and ./test.
#   tools/setup.sh <preset> [build targets...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:?preset}"
shift

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/tools/deps.txt" | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "halbrook: installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "halbrook: these packages are missing and there is no sudo to install them:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Another package manager (an update service, a second terminal) may hold
  # the dpkg lock: wait for it instead of failing at once, and say so plainly
  # if it never lets go.
  lock_wait=(-o DPkg::Lock::Timeout="${HALBROOK_APT_LOCK_WAIT:-600}")
  apt_log="$(mktemp)"
  trap 'rm -f "$apt_log"' EXIT
  apt() {
    "${sudo[@]}" apt-get "${lock_wait[@]}" "$@" 2>&1 | tee -a "$apt_log"
    return "${PIPESTATUS[0]}"
  }
  # Try the cached package lists first; refresh them only if that fails.
  if ! apt install -y --no-install-recommends "${missing[@]}"; then
    if ! apt update || ! apt install -y --no-install-recommends "${missing[@]}"; then
      if grep -q 'Could not get lock' "$apt_log"; then
        echo "halbrook: another package manager kept the dpkg lock for too long;" >&2
        echo "  let it finish (or close it), then run this command again." >&2
      else
        echo "halbrook: installing the packages failed (see apt-get's messages above)." >&2
      fi
      exit 1
    fi
  fi
fi

jobs="$(nproc 2>/dev/null || echo 4)"
cd "$root"
cmake --preset "$preset" >/dev/null
if (($#)); then
  cmake --build --preset "$preset" -j "$jobs" --target "$@"
else
  cmake --build --preset "$preset" -j "$jobs"
fi
