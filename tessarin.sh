#!/usr/bin/env bash
# Set-up, build and run in one place, so that the README and CI cannot drift apart.
#   ./tessarin.sh run    install the packages, build a Release tree and start the application
#   ./tessarin.sh test   install the packages, build with ASan+UBSan and run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
          libsqlite3-dev libxlsxwriter-dev libcrypt-dev fonts-noto-cjk)
# Only the tests need these: the install check validates the desktop entry and the metadata;
# zlib reads written workbooks back and LibreOffice opens one; the print tests read the
# printed PDFs' words and fonts with poppler; locales holds the German locale's sources,
# from which the number tests' decimal-comma locale is made.
TEST_PACKAGES=(desktop-file-utils appstream zlib1g-dev libreoffice-calc poppler-utils locales)

install_packages() {   # [extra packages...]
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${PACKAGES[@]}" "$@"
}

jobs() { nproc 2>/dev/null || echo 2; }

# The decimal-comma locale that the number tests switch to (a fresh machine has none): made
# from the sources of the locales package into a folder of the build tree, named by LOCPATH.
make_test_locale() {
    local folder="$PWD/build/sanitize/locales"
    if [ ! -e "$folder/de_DE.UTF-8/LC_NUMERIC" ]; then
        mkdir -p "$folder"
        # localedef's status counts warnings too; what matters is whether the locale is there.
        localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8" || true
        [ -e "$folder/de_DE.UTF-8/LC_NUMERIC" ] \
            || echo "tessarin.sh: could not make de_DE.UTF-8; the locale tests will skip" >&2
    fi
    export LOCPATH="$folder"
}

case "${1:-}" in
    run)
        install_packages
        cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_BUILD_BENCH=OFF
        cmake --build build/release -j "$(jobs)"
        exec build/release/src/tessarin "${@:2}"
        ;;
    test)
        install_packages "${TEST_PACKAGES[@]}"
        cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_SANITIZE=ON -DTESSARIN_WARNINGS_AS_ERRORS=ON
        cmake --build build/sanitize -j "$(jobs)"
        make_test_locale
        ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
            ctest --test-dir build/sanitize --output-on-failure -j "$(jobs)"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
