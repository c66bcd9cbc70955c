// Compiled into every test program, the helper programs the tests start and, in the sanitizer
// tree, the `tessarin` that the start tests run (not into the support library, whose objects are
// only linked when referenced), so that each runs as under the test command with no
// ASAN_OPTIONS set. Qt keeps some allocations until exit on purpose; leak reports about them
// would drown real faults, so the sanitizer runs without leak detection.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
