#!/usr/bin/env bash
# Builds the desktop program for release, packs it, signs the package with minisign and writes the
# release manifest, by default into build/release/dist/.
#
#   ZORPA_MINISIGN_KEY      path of the minisign secret key (required; kept outside the repository)
#   ZORPA_MINISIGN_PUBKEY   its public key (default: the secret key's path with .pub for .key)
#   ZORPA_UPDATE_ENDPOINT   manifest address compiled into the program (default: CMake's)
#   ZORPA_RELEASE_BASE_URL  HTTPS folder the package will be served from (default: the manifest's)
#   ZORPA_RELEASE_NOTES     release notes (default: empty)
#   ZORPA_RELEASE_VERSION   version of the release (default: the CMake project's version); it must
#                           be the version the program reports, or the release is offered again
#                           after installing
#   ZORPA_RELEASE_DIST      folder the three files are written to (default: build/release/dist)
#   ZORPA_RELEASE_PROGRAM   pack this already built program instead of building one; the release
#                           version and base address must then be given, and the target
#                           (ZORPA_UPDATER_TARGET) defaults to this machine's
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
build=build/release
dist=${ZORPA_RELEASE_DIST:-$build/dist}

fail() {
    echo "release: $*" >&2
    exit 1
}

key=${ZORPA_MINISIGN_KEY:-}
[ -n "$key" ] || fail "set ZORPA_MINISIGN_KEY to the path of the minisign secret key"
[ -f "$key" ] || fail "no secret key at $key"
case "$(realpath "$key")/" in
"$root"/*) fail "the secret key lies inside the repository; keep it elsewhere" ;;
esac
pubkey=${ZORPA_MINISIGN_PUBKEY:-${key%.key}.pub}
[ -f "$pubkey" ] || fail "no public key at $pubkey (set ZORPA_MINISIGN_PUBKEY)"
if [ -n "${ZORPA_RELEASE_PROGRAM:-}" ]; then
    program=$ZORPA_RELEASE_PROGRAM
    [ -x "$program" ] || fail "no program at $program"
    version=${ZORPA_RELEASE_VERSION:-}
    [ -n "$version" ] || fail "set ZORPA_RELEASE_VERSION to the version $program reports"
    target=${ZORPA_UPDATER_TARGET:-$(uname -s | tr '[:upper:]' '[:lower:]')-$(uname -m)}
    base=${ZORPA_RELEASE_BASE_URL:-}
    [ -n "$base" ] || fail "set ZORPA_RELEASE_BASE_URL to the folder the package is served from"
else
    interface=build/web-desktop/dist
    [ -f $interface/index.html ] || fail "build the interface first (make web-desktop; $interface is missing)"
    # The program trusts the key its releases are signed with.
    configure=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
        "-DZORPA_UPDATER_PUBLIC_KEY=$(base64 -w0 "$pubkey")" "-DZORPA_WEB_DIST=$root/$interface")
    [ -z "${ZORPA_UPDATE_ENDPOINT:-}" ] || configure+=("-DZORPA_UPDATE_ENDPOINT=$ZORPA_UPDATE_ENDPOINT")
    cmake -S . -B "$build" -G Ninja "${configure[@]}" >/dev/null
    cmake --build "$build" --target zorpa

    cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
    version=${ZORPA_RELEASE_VERSION:-$(cached CMAKE_PROJECT_VERSION)}
    target=$(cached ZORPA_UPDATER_TARGET)
    endpoint=$(cached ZORPA_UPDATE_ENDPOINT)
    base=${ZORPA_RELEASE_BASE_URL:-${endpoint%/*}}
    program=$build/shell/desktop/zorpa
    [ -x "$program" ] || fail "the build made no program at $program"
fi
version=${version#v}
base=${base%/}
case "$base" in https://*) ;; *) fail "packages must be served over https, not $base" ;; esac

name=zorpa-$version-$target.tar.gz
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Everything is made in the staging folder; only a release that verified is moved to $dist.
mkdir "$stage/program" "$stage/out"
install -m 0755 "$program" "$stage/program/zorpa"
tar -C "$stage/program" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - zorpa |
    gzip -9n >"$stage/out/$name"

minisign -S -s "$key" -m "$stage/out/$name" -x "$stage/out/$name.minisig" \
    -t "$(printf 'timestamp:%s\tfile:%s\tversion:%s' "$(date +%s)" "$name" "$version")"
minisign -V -q -p "$pubkey" -m "$stage/out/$name" -x "$stage/out/$name.minisig" ||
    fail "the public key does not verify the package: the key files are not a pair"

python3 - "$stage/out/latest.json" "$version" "${ZORPA_RELEASE_NOTES:-}" "$target" "$base/$name" \
    "$(base64 -w0 "$stage/out/$name.minisig")" <<'PY'
import datetime, json, sys
path, version, notes, target, url, signature = sys.argv[1:]
manifest = {
    "version": version,
    "notes": notes,
    "pub_date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
    "platforms": {target: {"signature": signature, "url": url}},
}
with open(path, "w", encoding="utf-8") as out:
    json.dump(manifest, out, indent=2, ensure_ascii=False)
    out.write("\n")
PY

# The manifest last, so that a folder being published never names a package it does not hold.
mkdir -p "$dist"
mv -f "$stage/out/$name" "$stage/out/$name.minisig" "$dist/"
mv -f "$stage/out/latest.json" "$dist/latest.json"
echo "release: $dist/$name, its signature and $dist/latest.json for version $version ($target)"
