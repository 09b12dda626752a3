#pragma once

namespace TestSupport {

// Entries a test program can run in a child process of its own instead of
// its tests, before any application object exists: the test starts itself
// with TESTSUPPORT_PROCESS_ENTRY=<name> and the entry's return value becomes
// the child's exit code.
using ProcessEntry = int (*)(int argc, char** argv);

struct ProcessEntryRegistrar
{
    ProcessEntryRegistrar(const char* name, ProcessEntry entry);
};

// The entry named in the environment, or null.
ProcessEntry processEntryFromEnvironment();

} // namespace TestSupport
