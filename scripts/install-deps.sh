#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need
# (with the argument "fuzz", those of the fuzz targets too).
# Quiet when everything is already there; fails with a clear message otherwise.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build ccache pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # loopback HTTP and HTTPS servers of the HTTP client tests
  python3
  openssl
  # the LDAP server and ldapadd of the LDAP source tests
  slapd
  ldap-utils
  # the print server of the printer tests, with a cups-pdf queue (lpadmin)
  cups-daemon
  cups-client
  printer-driver-cups-pdf
  # loopback SMTP server of the mail tests (STARTTLS, implicit TLS, AUTH LOGIN)
  python3-aiosmtpd
  # libraries (one a line)
  qt6-base-dev
  libxml2-dev
  libssl-dev
  libcurl4-openssl-dev
  libldap-dev
  zlib1g-dev
  libqpdf-dev
  # the services database (/etc/services) behind port names
  netbase
  # browser for the journal page test
  chromium
  # the pictures' text font ("Arial" is Liberation Sans) and the screenshots under Xvfb
  fonts-liberation
  fonts-liberation2
  # PDF pages turned into pictures (pdftoppm) to look at printed output
  poppler-utils
  # the encryption of PDF output checked (qpdf --show-encryption)
  qpdf
  xvfb
  xauth
)

# `install-deps.sh fuzz`: also clang and its libFuzzer (scripts/fuzz.sh).
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: missing packages (${missing[*]}) and no sudo to install them" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# No service starts while packages install (slapd would start a system
# directory, cups-daemon a system print server): a policy-rc.d that refuses, removed afterwards.
politique=/usr/sbin/policy-rc.d
if [ ! -e "$politique" ]; then
  printf '#!/bin/sh\nexit 101\n' | $sudo tee "$politique" >/dev/null
  $sudo chmod 755 "$politique"
  trap '$sudo rm -f "$politique"' EXIT
fi
if ! $sudo apt-get update -qq >/dev/null || ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/kv-install-deps.log 2>&1; then
  echo "install-deps: apt-get could not install ${missing[*]}; see /tmp/kv-install-deps.log" >&2
  tail -n 20 /tmp/kv-install-deps.log >&2 || true
  exit 1
fi
