// Suppressions the sanitizer runtimes read at start.
// Under LeakSanitizer: Qt's offscreen platform keeps its screen objects until
// the process ends. Leaks of the library's own objects are still reported
// (as direct leaks from our frames).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}

// Under ThreadSanitizer: Qt is not built with it, so the locks and atomics
// inside Qt that order queued signals, thread pools and wait conditions are
// invisible to it; glibc's time-zone set-up locks internally too.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "race:libQt5Gui.so\n"
           "race:libQt5Widgets.so\n"
           "race:tzset_internal\n";
}
