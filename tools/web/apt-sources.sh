#!/usr/bin/env bash
# Makes sure apt can fetch Debian source packages: where the machine's apt sources have no deb-src
# entry, one is written beside each binary entry, with the same address, suites and components.
set -euo pipefail

dir=/etc/apt/sources.list.d
derived=$dir/unicorn-web-src.sources
list_derived=$dir/unicorn-web-src.list

has_src() {
  grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list "$dir"/*.list 2>/dev/null && return 0
  grep -qsE '^Types:.*deb-src' "$dir"/*.sources 2>/dev/null
}
has_src && exit 0

# deb822 files: every stanza of binary packages gets a twin for sources.
for f in "$dir"/*.sources; do
  [[ -e "$f" && "$f" != "$derived" ]] || continue
  awk 'BEGIN { RS=""; ORS="\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
         sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
done > "$derived"
# One-line files: each "deb" line gets a "deb-src" line.
for f in /etc/apt/sources.list "$dir"/*.list; do
  [[ -e "$f" && "$f" != "$list_derived" ]] || continue
  sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f"
done > "$list_derived"
[[ -s "$derived" ]] || rm -f "$derived"
[[ -s "$list_derived" ]] || rm -f "$list_derived"
echo "Added deb-src entries derived from the machine's apt sources"
apt-get update -qq
