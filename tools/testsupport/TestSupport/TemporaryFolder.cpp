/*
 * Gives tests a uniquely named folder on disk, owned by an object whose destructor deletes it,
 * plus helpers that move whole files and their lines in and out of strings.
 */
#include "TestSupport/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace TestSupport {

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/veltrano-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp needs a writable, null-terminated string, as it replaces the X characters in place
    // with the name it created.
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_path = buffer.data();
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload reports a failed removal here instead of throwing from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // "a\n\nb\n" gives "a", "" and "b": empty lines count, but a final line feed adds none.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace TestSupport
