// Suppressions the ThreadSanitizer runtime reads at start (LeakSanitizer's are
// in the shared Qt test main).
#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer, so the locks and atomics inside Qt
// that order queued signals, thread pools and wait conditions are invisible to
// it; glibc's time-zone set-up locks internally too.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "race:libQt5Gui.so\n"
           "race:libQt5Widgets.so\n"
           "race:tzset_internal\n"
           // Mesa's software rasteriser runs and ends its own worker threads.
           "race:swrast_dri.so\n";
}
#endif
