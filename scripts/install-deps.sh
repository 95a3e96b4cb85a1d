#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: packages already present are skipped, apt runs only when something is missing.
# --bench adds the peer programs of the benchmarks (bench/README.md).
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config zlib1g-dev
  # Qt 6: widgets, printing, SQL (SQLite), network, test helpers
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  # serial ports of the payment-password devices (pseudo-terminals in the tests)
  qt6-serialport-dev
  # Qt's own texts (standard buttons, file dialogs, calendar) in Chinese
  qt6-translations-l10n
  # the template server and outside databases: PostgreSQL (server for the tests) and ODBC/FreeTDS
  libqt6sql6-psql libqt6sql6-odbc tdsodbc unixodbc postgresql
  # password verifiers and protected stored secrets
  libsodium-dev
  # zip archives of the online update
  libzip-dev
  # spreadsheet files: .xls read, .xlsx read (its headers need boost), .xlsx write; bar codes
  libfreexl-dev liborcus-dev libboost-dev libxlsxwriter-dev libzint-dev
  # Access databases (.mdb/.accdb) read through mdbtools' libmdb
  mdbtools-dev
  # the KIS account files (.AIS, Jet 4) are opened through the MDB ODBC driver
  odbc-mdbtools
  # tests and benchmarks; a bar-code reader and PDF text positions to check printed output
  libgtest-dev libgmock-dev libbenchmark-dev zbar-tools poppler-utils
  # real printing in the tests: a private CUPS scheduler with a 24-pin dot-matrix and a PostScript
  # queue writing to files; ps2pdf turns PostScript output into PDF for pdftotext
  cups cups-client cups-bsd cups-filters ghostscript
  # the mail tests: a test certificate for STARTTLS, Python's MIME parser reads the sent mail back;
  # an independent .xlsx reader checks the journal's Excel export
  openssl python3 python3-openpyxl
  # end-to-end tests drive the real main window on a private X server
  xvfb xauth
  # the fuzz corpus is replayed under memcheck, so a stray read fails the test
  valgrind
  # fuzzing the file readers: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # Chinese fonts for the bill faces ("宋体", "黑体", "楷体" map to these)
  fonts-noto-cjk fonts-arphic-uming fonts-dejavu-core fontconfig
)

# With --bench, also the programs the benchmarks measure the program against.
if [ "${1:-}" = "--bench" ]; then
  packages+=(
    # batch printing: glabels-3-batch merges the batch rows into a cheque layout
    glabels
    # bench/xlsx_bench: gnumeric's ssconvert and LibreOffice headless
    gnumeric libreoffice-calc-nogui
  )
fi

# One dpkg-query for the whole list: a start of the program should not wait on the package database.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null \
  | awk '$NF == "installed" && $(NF-1) == "ok" {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
