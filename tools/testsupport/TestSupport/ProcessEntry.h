#pragma once

#include "TestSupport/WaitBounds.h"

namespace TestSupport {

// Entries a test program can run in a child process of its own instead of
// its tests, before any application object exists: the test starts itself
// with TESTSUPPORT_PROCESS_ENTRY=<name> and the entry's return value becomes
// the child's exit code. The parent waits for such a child up to
// ProcessWaitBoundMs, and for each line it expects from it up to WaitBoundMs.
using ProcessEntry = int (*)(int argc, char** argv);

struct ProcessEntryRegistrar
{
    ProcessEntryRegistrar(const char* name, ProcessEntry entry);
};

// The entry named in the environment, or null.
ProcessEntry processEntryFromEnvironment();

} // namespace TestSupport
