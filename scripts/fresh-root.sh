#!/usr/bin/env bash
# Checks varno the way a new user meets it: on brand-new minimal Debian 12
# systems, with nothing of this machine's installed packages.
#
#   1. debootstrap --variant=minbase bookworm from the Debian mirror this
#      machine's apt uses, with this machine's apt sources copied in; three
#      copies of that root, each used for one thing:
#   2. the README's run command (headless), then the .deb
#      (scripts/package.sh) and a reference Outputm.txt from the build tree;
#   3. the README's test command;
#   4. `apt-get install ./varno_*.deb ./python3-varno_*.deb`, then `varno`
#      in a new folder holding the example climate, and the Python module on
#      the same climate: both Outputm.txt files must equal the reference
#      byte for byte.
#
# Needs root (debootstrap, chroot, mount). If a root cannot be made the
# script fails with the reason; it never falls back to this machine.
#
#   bash scripts/fresh-root.sh          (VARNO_ROOTS_DIR: where the roots go)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

fail() { echo "fresh-root: $*" >&2; exit 1; }
phase() { echo; echo "== $* ($(date -u +%H:%M:%S), ${SECONDS}s in)"; }

[[ $(id -u) -eq 0 ]] || fail "must run as root: it makes roots with debootstrap and enters them with chroot"
[[ $(uname -m) == x86_64 ]] || fail "varno needs an x86-64 machine, this is $(uname -m)"

# The Debian mirror apt uses for bookworm, from a one-line sources.list or a
# deb822 .sources file.
bookworm_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    awk '$1 == "deb" { sub(/^deb +(\[[^]]*\] +)?/, ""); if ($2 == "bookworm") { print $1; exit } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; suite = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { split($i, w, /[ \t]+/); uri = w[2] }
             if ($i ~ /^Suites:/) { n = split($i, w, /[ \t]+/); for (j = 2; j <= n; j++) if (w[j] == "bookworm") suite = 1 }
           }
           if (uri != "" && suite) { print uri; exit } }' "$file"
  done
}

mirror=$(bookworm_mirror | head -n 1)
[[ -n $mirror ]] || fail "no Debian bookworm mirror in /etc/apt/sources.list or /etc/apt/sources.list.d/"

if ! command -v debootstrap >/dev/null; then
  phase "installing debootstrap on this machine (the tool that makes the roots)"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq || fail "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null ||
    fail "cannot install debootstrap"
fi

roots=$(mktemp -d "${VARNO_ROOTS_DIR:-/var/tmp}/varno-roots.XXXXXX")
run_root=$roots/run
test_root=$roots/test
install_root=$roots/install

unmount_root() {
  local root=$1
  [[ -d $root ]] || return 0
  umount -R "$root/dev" 2>/dev/null || umount -R -l "$root/dev" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
}
cleanup() {
  local status=$?
  local root
  for root in "$run_root" "$test_root" "$install_root"; do unmount_root "$root"; done
  if findmnt -rn -o TARGET | grep -q "^$roots/"; then
    echo "fresh-root: mounts remain under $roots; not removing it" >&2
  else
    rm -rf --one-file-system "$roots"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

phase "making a minimal Debian 12 root from $mirror"
debootstrap --variant=minbase bookworm "$run_root" "$mirror" >"$roots/debootstrap.log" 2>&1 || {
  tail -n 20 "$roots/debootstrap.log" >&2
  fail "debootstrap failed (log above)"
}

# This machine's apt sources, and the keyrings they name, so that the root
# installs from the same mirrors; nothing else of this machine goes in.
rm -f "$run_root/etc/apt/sources.list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] || continue
  cp "$file" "$run_root$file"
  for keyring in $(grep -ohE '(Signed-By:|signed-by=)[[:space:]]*/[^] ]+' "$file" | sed -E 's/^(Signed-By:|signed-by=)[[:space:]]*//'); do
    [[ -f $run_root$keyring || ! -f $keyring ]] || install -D -m 644 "$keyring" "$run_root$keyring"
  done
done
cp /etc/resolv.conf "$run_root/etc/resolv.conf"
# The certificates this machine trusts, for the npm registry over HTTPS:
# where the network passes through a proxy of its own, its authority is
# among them, and a new root's node would refuse the registry without it.
install -D -m 644 /etc/ssl/certs/ca-certificates.crt "$run_root/etc/ssl/host-ca-certificates.crt"
# No service starts inside a root.
printf '#!/bin/sh\nexit 101\n' >"$run_root/usr/sbin/policy-rc.d"
chmod 755 "$run_root/usr/sbin/policy-rc.d"

# The other roots start as the same brand-new system.
cp -a "$run_root" "$test_root"
cp -a "$run_root" "$install_root"

enter() {
  local root=$1 script=$2
  mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
  if ! mountpoint -q "$root/dev"; then
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
  fi
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI=true LANG=C.UTF-8 \
    NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -euo pipefail -c "$script"
}

# How many packages a command added to a new root.
installed() { chroot "$1" dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
base_packages=$(installed "$run_root")
report_packages() {
  echo "$2 installed $(($(installed "$1") - base_packages)) packages on the new root"
}

# The checkout as git sees it (tracked and new files, nothing ignored).
copy_checkout() {
  mkdir "$1/src"
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    tar -C "$source_dir" --null --ignore-failed-read -T - -cf - | tar -C "$1/src" -xf -
}
copy_checkout "$run_root"
copy_checkout "$test_root"

phase "the run command on a new root, without a display: bash scripts/run-example.sh"
enter "$run_root" 'cd /src && bash scripts/run-example.sh'
report_packages "$run_root" "scripts/run-example.sh"

phase "the Debian package on the same root: bash scripts/package.sh"
enter "$run_root" 'cd /src && bash scripts/package.sh'
enter "$run_root" 'rm -rf /tmp/reference && mkdir /tmp/reference && cd /tmp/reference &&
  cp /src/examples/Inputm.txt . && /src/build/release/app/varno'

phase "the test command on a new root: bash scripts/test.sh"
enter "$test_root" 'cd /src && bash scripts/test.sh'
report_packages "$test_root" "scripts/test.sh"

phase "installing the package on a new root"
mkdir -p "$install_root/tmp/check"
cp "$run_root"/src/build/package/varno_*.deb "$run_root"/src/build/package/python3-varno_*.deb \
  "$install_root/tmp/check/"
cp "$run_root/src/examples/Inputm.txt" "$install_root/tmp/check/"
enter "$install_root" 'cd /tmp/check && apt-get update -qq &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./varno_*.deb ./python3-varno_*.deb >/dev/null &&
  dpkg-query -W -f="installed \${Package} \${Version}, depends on: \${Depends}\n" varno python3-varno &&
  for f in /usr/bin/varno /usr/bin/varno-import /usr/share/man/man1/varno.1 \
           /usr/share/man/man1/varno-import.1 /usr/share/doc/varno/README.md /usr/share/doc/varno/LICENSE; do
    [ -f "$f" ] || { echo "missing: $f" >&2; exit 1; }
  done &&
  mkdir /tmp/any-folder && cp Inputm.txt /tmp/any-folder/ && cd /tmp/any-folder && varno &&
  mkdir /tmp/python && cd /tmp/python &&
  python3 -c "import varno; varno.write_output(\"Outputm.txt\", varno.compute(*varno.read_input(\"/tmp/check/Inputm.txt\")[1:]))"'
report_packages "$install_root" "apt-get install ./varno_*.deb ./python3-varno_*.deb"
cmp "$run_root/tmp/reference/Outputm.txt" "$install_root/tmp/any-folder/Outputm.txt" ||
  fail "the installed varno wrote a different Outputm.txt than the build tree"
echo "installed varno: Outputm.txt identical to the build tree's ($(wc -l <"$install_root/tmp/any-folder/Outputm.txt") hours)"
cmp "$run_root/tmp/reference/Outputm.txt" "$install_root/tmp/python/Outputm.txt" ||
  fail "the installed Python module wrote a different Outputm.txt than the build tree's program"
echo "installed python3-varno: Outputm.txt identical to the build tree's"

phase "done"
