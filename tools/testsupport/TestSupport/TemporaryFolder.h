#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// A fresh folder below $TMPDIR (or /tmp) that is removed with everything in it
// when the object goes away. Each test makes its own, so `ctest -j` is safe.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// The lines of a text, without their line feeds.
std::vector<std::string> linesOf(const std::string& text);
// Writes bytes to a file, replacing it; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

} // namespace TestSupport
