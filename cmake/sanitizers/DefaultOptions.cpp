// The sanitizers' run-time defaults, linked into every program of a sanitized build (see
// cmake/Sanitizers.cmake). The *SAN_OPTIONS variables of the environment are read after these
// and win.
#ifndef VELMORA_SANITIZER_DIR
#error "VELMORA_SANITIZER_DIR names the folder of the suppression files"
#endif

#define VELMORA_VISIBLE extern "C" __attribute__((visibility("default"), used))

// A program that loads the module hundreds of times (tests/faults) leaves globals unchecked: each
// load lands at another address and the shadow of its globals stays behind.
#ifdef VELMORA_ASAN_UNCHECKED_GLOBALS
#define VELMORA_ASAN_GLOBALS ":report_globals=0"
#else
#define VELMORA_ASAN_GLOBALS ""
#endif

// Every report fails the program that made it.
VELMORA_VISIBLE const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1" VELMORA_ASAN_GLOBALS; }

VELMORA_VISIBLE const char* __lsan_default_options() {
    return "suppressions=" VELMORA_SANITIZER_DIR "/lsan.supp:print_suppressions=0";
}

VELMORA_VISIBLE const char* __ubsan_default_options() {
    return "suppressions=" VELMORA_SANITIZER_DIR "/ubsan.supp:print_stacktrace=1:halt_on_error=1";
}

VELMORA_VISIBLE const char* __tsan_default_options() {
    return "suppressions=" VELMORA_SANITIZER_DIR "/tsan.supp:halt_on_error=0:second_deadlock_stack=1";
}
