#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# ensure_packages, as an ordinary account, against a dpkg of our own: it
# names exactly the packages that are not installed. The installed ones
# have long records (as real ones do), longer than a pipe holds.
set -euo pipefail
common="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT

cat >"$fake/status" <<'EOF_STATUS'
libone install ok installed
libtwo install ok installed
oldone deinstall ok config-files
EOF_STATUS
cat >"$fake/dpkg" <<EOF_DPKG
#!/usr/bin/env bash
[ "\$1" = -s ] || exit 0
line=\$(grep "^\$2 " "$fake/status") || { echo "dpkg-query: package '\$2' is not installed" >&2; exit 1; }
printf 'Package: %s\nStatus: %s\n' "\$2" "\${line#* }"
head -c 200000 /dev/zero | tr '\\\\0' 'x' | fold -w 70 | sed 's/^/ /'
EOF_DPKG
cat >"$fake/dpkg-query" <<EOF_QUERY
#!/usr/bin/env bash
# -W -f='\${Status}' PACKAGE
line=\$(grep "^\${!#} " "$fake/status") || { echo "dpkg-query: no packages found matching \${!#}" >&2; exit 1; }
printf '%s' "\${line#* }"
EOF_QUERY
printf '#!/bin/sh\necho 1000\n' >"$fake/id"
chmod +x "$fake/dpkg" "$fake/dpkg-query" "$fake/id"

failures=0
for round in $(seq 20); do
    output=$(PATH="$fake:$PATH" bash -c 'set -euo pipefail; source "$1"; ensure_packages libone libtwo oldone absent' _ "$common" 2>&1) && {
        echo "round $round: ensure_packages passed with two packages missing"; failures=$((failures + 1)); continue; }
    if ! grep -qx 'Missing Debian packages: oldone absent' <<<"$output"; then
        echo "round $round: expected 'Missing Debian packages: oldone absent', got:"; echo "$output"
        failures=$((failures + 1))
    fi
done
output=$(PATH="$fake:$PATH" bash -c 'set -euo pipefail; source "$1"; ensure_packages libone libtwo; echo all-there' _ "$common" 2>&1)
[ "$output" = all-there ] || { echo "installed packages reported: $output"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "ensure_packages: right in every round"
exit "$((failures > 0))"
