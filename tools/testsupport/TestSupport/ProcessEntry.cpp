/*
 * Maps names to functions through a shared table that registrars fill and the environment lookup
 * reads.
 */
#include "TestSupport/ProcessEntry.h"

#include <cstdlib>
#include <map>
#include <string>

namespace TestSupport {

namespace {

std::map<std::string, ProcessEntry>& entries()
{
    // Built on first use, so registrars constructed during static initialisation of other source
    // files find it ready.
    static std::map<std::string, ProcessEntry> all;
    return all;
}

} // namespace

ProcessEntryRegistrar::ProcessEntryRegistrar(const char* name, ProcessEntry entry)
{
    entries()[name] = entry;
}

ProcessEntry processEntryFromEnvironment()
{
    const char* name = std::getenv("TESTSUPPORT_PROCESS_ENTRY");
    if (!name || !*name)
        return nullptr;
    const auto found = entries().find(name);
    return found == entries().end() ? nullptr : found->second;
}

} // namespace TestSupport
