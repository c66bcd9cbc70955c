// tessarin-sensor-sim: a pulse sensor on a pseudo-terminal, for demos and for tests that want
// a sensor in another process. It prints the port's device path on the first line of stdout,
// logs what it receives and sends on stderr, and runs until SIGINT or SIGTERM, or until it
// hangs up (--hang-up-after), when it exits.
#include "SensorSimulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

namespace {

// Printed on `--help` (exit 0), on an unknown argument, and on a missing or malformed value (both
// exit 2).
void usage()
{
    std::cerr << "usage: tessarin-sensor-sim [options]\n"
                 "  --fast                 as fast as the line takes packets (default: 500 per second)\n"
                 "  --rate N               N packets per second\n"
                 "  --budget N             at most N packets per stream\n"
                 "  --bpm X                heart rate of the pulse wave (default 75)\n"
                 "  --seed N               seed of the pulse wave's noise and jitter\n"
                 "  --counter              packet k: raw pulse 1000 + k mod 2000, raw interval\n"
                 "                         0 when k mod 7 = 0, else 300 + k mod 200\n"
                 "  --file PTG [--interval-file INT]  stream a stored sample file in a loop\n"
                 "  --flat FROM LENGTH     a constant pulse for LENGTH packets from packet FROM\n"
                 "  --deviation-five FROM  100 packets with a mean deviation of exactly 5.0\n"
                 "  --garbage HEX          bytes before the first packet of a stream (\"0012\")\n"
                 "  --split                writes of 1, 2, ... 7 bytes, splitting packets everywhere\n"
                 "  --drop-byte-of K       packet K loses one byte\n"
                 "  --hang-up-after N      close the line after N packets and exit\n"
                 "  --silent               never stream after a preview\n";
}

// Turns each pair of hex digits into one byte, so "0012" gives {0x00, 0x12}; an odd last digit is
// dropped because the loop needs a whole pair, and an empty text gives no bytes.
std::vector<std::uint8_t> parseHex(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Returns false on the first unknown argument. A missing value, or a number that `std::stoll`,
// `std::stod` or `std::stoul` cannot read, throws instead, and main turns both into usage and exit
// status 2.
bool parse(int argc, char** argv, tessarin::sim::SensorOptions& options)
{
    using Wave = tessarin::sim::SensorOptions::Wave;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing `i`, so the loop does not read that value again
        // as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            usage();
            std::exit(0);
        } else if (arg == "--fast")
            options.packetsPerSecond = 0;
        else if (arg == "--rate")
            options.packetsPerSecond = std::stod(value());
        else if (arg == "--budget")
            options.packetBudget = std::stoll(value());
        else if (arg == "--bpm")
            options.heartRateBpm = std::stod(value());
        else if (arg == "--seed")
            options.seed = static_cast<std::uint32_t>(std::stoul(value()));
        else if (arg == "--counter")
            options.wave = Wave::Counter;
        else if (arg == "--file") {
            // Only the pulse file is taken here; `--interval-file` just sets its path, so it may
            // come before or after `--file`.
            options.wave = Wave::SampleFile;
            options.pulseFile = value();
        } else if (arg == "--interval-file")
            options.intervalFile = value();
        else if (arg == "--flat") {
            // Two separate statements keep the order FROM then LENGTH, so "--flat 100 50" sets
            // `flatFrom` 100 and `flatLength` 50.
            options.flatFrom = std::stoll(value());
            options.flatLength = std::stoll(value());
        } else if (arg == "--deviation-five")
            options.deviationFiveBlockFrom = std::stoll(value());
        else if (arg == "--garbage")
            options.garbageBeforeFirstPacket = parseHex(value());
        else if (arg == "--split")
            options.writeSizes = {1, 2, 3, 4, 5, 6, 7};
        else if (arg == "--drop-byte-of")
            options.dropByteOfPacket = std::stoll(value());
        else if (arg == "--hang-up-after")
            options.hangUpAfterPackets = std::stoll(value());
        else if (arg == "--silent")
            options.silent = true;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    tessarin::sim::SensorOptions options;
    try {
        if (!parse(argc, argv, options)) {
            usage();
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "tessarin-sensor-sim: " << error.what() << '\n';
        usage();
        return 2;
    }

    // The signals are taken by sigtimedwait below, in this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the simulator exists, so the I/O thread it starts inherits the mask; SIGINT
    // and SIGTERM then stay pending for `sigtimedwait` instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Each log line goes to stderr, keeping stdout for the device path alone.
        tessarin::sim::SensorSimulator sensor(options, [](const std::string& line) {
            std::fprintf(stderr, "tessarin-sensor-sim: %s\n", line.c_str());
        });
        // The flush matters when stdout is a pipe: a parent process waiting for the path would
        // otherwise not see it until the buffer filled.
        std::printf("%s\n", sensor.devicePath().c_str());
        std::fflush(stdout);
        // A 100 ms timeout lets the loop check `hasHungUp` about ten times a second;
        // `sigtimedwait` returns -1 on timeout and the signal number when SIGINT or SIGTERM
        // arrives.
        const timespec poll{0, 100'000'000};
        while (!sensor.hasHungUp()) {
            if (sigtimedwait(&stopSignals, nullptr, &poll) > 0)
                break;
        }
    } catch (const std::exception& error) {
        // Reached when the simulator cannot be built, such as no pty or an unreadable sample file,
        // giving exit status 1 rather than the usage status 2.
        std::cerr << "tessarin-sensor-sim: " << error.what() << '\n';
        return 1;
    }
    // The sensor is destroyed when the try block ends, before this return.
    return 0;
}
