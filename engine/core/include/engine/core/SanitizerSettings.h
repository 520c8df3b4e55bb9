#pragma once
// The sanitizer build's settings for the whole process, in one place. Each program includes this
// header in exactly one of its sources (its main): it defines the functions the sanitizer runtime
// asks at start-up. Without a sanitizer it defines nothing. Options given at run time
// (LSAN_OPTIONS) still override these.
#if defined(__SANITIZE_ADDRESS__)

// Bullet's libLinearMath carries a thread-local segment. With it loaded beside Mesa's GL driver,
// LeakSanitizer (GCC 12, glibc 2.36) crashes at exit while walking the dynamic thread-local blocks
// ("Tracer caught signal 11 ... DTLS"). Leak checking stays on; only thread-local storage is not
// scanned for pointers. The suppressions below are applied without a report, so a sanitizer run's
// stderr shows only real findings.
extern "C" const char* __lsan_default_options() { return "use_tls=0:print_suppressions=0"; }

// The sound libraries OpenAL Soft loads at run time (PulseAudio's client, and the loader's own
// bookkeeping for them) keep small allocations for the life of the process, reachable only from
// their thread-local storage, which LeakSanitizer is told not to scan (above). They are not ours
// to free; our own allocations stay checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:_dl_map_object_deps\n";
}

#endif
