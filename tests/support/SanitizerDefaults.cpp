// Compiled into every test program (not into the support library, whose objects are only
// linked when referenced). Qt keeps some allocations until exit on purpose; leak reports
// about them would drown real faults, so the sanitizer runs without leak detection.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
