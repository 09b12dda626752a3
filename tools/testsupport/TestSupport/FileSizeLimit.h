#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A save that fails part way, as on a full disk or a quota: the running test
// starts again in a child process whose files cannot grow past `bytes`. The
// child ignores SIGXFSZ, so that a write past the limit fails with EFBIG
// instead of ending it; the test runner itself keeps no limit. The child sees
// fileSizeLimitOfChild() above 0 and the extra environment given; its output
// goes to `output`. True when the child's test passed within ProcessWaitBound.
bool runCurrentTestUnderFileSizeLimit(uint64_t bytes,
                                      const std::vector<std::pair<std::string, std::string>>& environment,
                                      std::string* output);

// The limit in the child started above; 0 in every other process.
uint64_t fileSizeLimitOfChild();

// The names in the folder (without . and ..), sorted: what a save left there.
std::vector<std::string> folderEntries(const std::string& folder);

} // namespace TestSupport
