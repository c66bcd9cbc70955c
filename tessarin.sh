#!/usr/bin/env bash
# Set-up, build and run in one place, so that the README and CI cannot drift apart.
#   ./tessarin.sh run    install the packages, build a Release tree and start the application
#   ./tessarin.sh test   install the packages, build with ASan+UBSan and run every test, build
#                        the Release tree with its tests and run every test there in Asia/Seoul
#                        with the German locale de_DE.UTF-8, and its date tests in
#                        America/Los_Angeles and Europe/Berlin
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6
          libsqlite3-dev libxlsxwriter-dev libcrypt-dev fonts-noto-cjk qt6-translations-l10n)
# Only the tests need these: the install check validates the desktop entry and the metadata;
# zlib reads written workbooks back and LibreOffice opens one; the print tests read the
# printed PDFs' words and fonts with poppler; locales holds the German locale's sources,
# from which the German run's decimal-comma locale is made; tzdata holds the time zones in
# which the date tests run; the sound tests play through a private PulseAudio daemon with a
# null sink (pulseaudio) and record its monitor and list its streams (pulseaudio-utils); the
# crash tests kill a store worker at each file call of a save through strace's fault injection.
TEST_PACKAGES=(desktop-file-utils appstream zlib1g-dev libreoffice-calc poppler-utils locales tzdata
               pulseaudio pulseaudio-utils strace)

install_packages() {   # [extra packages...]
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        # Run from the operator's own account, so that the program runs as that account and
        # keeps its data in that account's home; only the packages need root.
        if ! command -v sudo >/dev/null 2>&1; then
            echo "tessarin.sh: installing the packages needs sudo, which this machine lacks." >&2
            echo "As root: apt-get install sudo && adduser $(id -un) sudo; then log in again and run this command again." >&2
            return 1
        fi
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${PACKAGES[@]}" "$@"
}

jobs() { nproc 2>/dev/null || echo 2; }

# The decimal-comma locale of the German run and of the number tests (a fresh machine has
# none): made from the sources of the locales package into a folder of the build tree, named
# by LOCPATH. Without it the German run would test nothing, so the test command stops.
make_test_locale() {
    local folder="$PWD/build/sanitize/locales"
    if [ ! -e "$folder/de_DE.UTF-8/LC_NUMERIC" ]; then
        mkdir -p "$folder"
        # localedef's status counts warnings too; what matters is whether the locale is there.
        # It reads the compressed character map through gzip, which fails without a stdin.
        localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8" < /dev/null || true
        if [ ! -e "$folder/de_DE.UTF-8/LC_NUMERIC" ]; then
            echo "tessarin.sh: could not make the locale de_DE.UTF-8 under $folder" >&2
            return 1
        fi
    fi
    export LOCPATH="$folder"
}

# The tests that handle dates (by suite): the sample-file names, their times and order, the
# people store's birth dates and measurement times, the date picker, the backup window's
# date rule, search and table, the workbook, the people screen, the result and history
# screens and the pages. They run once more in zones whose clocks change (the Americas west of
# UTC, Europe east of it); a test that needs another zone sets it itself (TimeZoneScope.h).
DATE_TESTS='^(PPGResultInfoTest|ExcelBackupName|ResultPrintTest|HistoryRecordingsTest|PPGResultManagerTest|UserManagerTest|UserInfoTest|SaveTimeTest|DatePicker|DateRule|DayBounds|SearchArguments|ExeclBackupWindowTest|ExcelWorkbookTest|ExcelRowTest|PeopleTableCells|UserInfoScreen|UserInfoEditor|APGResultScreenTest|HRVResultScreenTest|HistoryScreenTest|APGReportPageTest|HRVReportPageTest|HistoryPageTest)\.|^MeasureScreenTest\.AfterTheClocksGoBack'

# The Release tree, as the run command builds it; the test command builds it with its tests
# (TESSARIN_BUILD_TESTS changes nothing in the program's own objects).
configure_release() {   # ON or OFF: with the tests or without
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS="$1" -DTESSARIN_BUILD_BENCH=OFF
}

# One run of the tests in one tree, its output kept in a log beside that build. What a failed
# test printed is said again at the very end, where a reader of only the last lines of the
# output still sees it.
FAILURES="build/failures.log"
run_tests() {   # tree (sanitize or release), label, ctest arguments...
    local tree="$1" label="$2" log="build/$1/tests-$2.log"
    shift 2
    if ctest --test-dir "build/$tree" --output-on-failure -j "$(jobs)" "$@" 2>&1 | tee "$log"; then
        return 0
    fi
    {
        echo "=== Failed in the run $label of build/$tree:"
        # A failed test's lines run from its result line to the next line ctest prints of its own.
        awk '/Test +#[0-9]+: .*\*\*\*/ { keep = 1; print; next }
             /^ +Start +[0-9]+: |^ *[0-9]+\/[0-9]+ Test +#|^[0-9]+% tests passed/ { keep = 0 }
             keep' "$log"
    } >> "$FAILURES"
    return 1
}

case "${1:-}" in
    run)
        install_packages
        configure_release OFF
        cmake --build build/release -j "$(jobs)"
        exec build/release/src/tessarin "${@:2}"
        ;;
    test)
        install_packages "${TEST_PACKAGES[@]}"
        cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_SANITIZE=ON -DTESSARIN_WARNINGS_AS_ERRORS=ON
        cmake --build build/sanitize -j "$(jobs)"
        # The tree the program ships from: undefined behaviour that the sanitizer build survives
        # may crash this one, and its optimiser may expose what the other hides.
        configure_release ON
        cmake --build build/release -j "$(jobs)"
        make_test_locale
        export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
        rm -f "$FAILURES"
        failed=0
        run_tests sanitize UTC || failed=1
        # The Release tree where users live: east of UTC, with a decimal comma and German system
        # messages; then its date tests in zones whose clocks change.
        TZ=Asia/Seoul LC_ALL=de_DE.UTF-8 run_tests release Seoul-German || failed=1
        TZ=America/Los_Angeles run_tests release dates-Los_Angeles -R "$DATE_TESTS" || failed=1
        TZ=Europe/Berlin run_tests release dates-Berlin -R "$DATE_TESTS" || failed=1
        if [ -e "$FAILURES" ]; then
            cat "$FAILURES"
        fi
        exit "$failed"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
