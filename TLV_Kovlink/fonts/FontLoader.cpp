#include "TLV_Kovlink/fonts/FontLoader.h"

#include "TLV_Kovlink/fonts/FdtCompiler.h"
#include "TLV_Kovlink/fonts/TTF2SFHConverter.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace TLV_Kovlink {

namespace {

// The font name comes from the controller: it names a file inside a font
// folder and nothing else.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<uint8_t> readRegularFile(const std::string& path)
{
    std::error_code error;
    // Only regular files: a pipe of that name would block the reading thread.
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    // A file beyond the font bound is no font: it is not read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > std::uintmax_t(MaxFontFileBytes))
        return {};
    const std::string read = readWholeFile(path.c_str(), MaxFontFileBytes);
    return std::vector<uint8_t>(read.begin(), read.end());
}

} // namespace

CFontLoader& CFontLoader::instance()
{
    static CFontLoader loader;
    return loader;
}

std::vector<uint8_t> CFontLoader::findFdtFile(const std::string& fontName, const std::vector<std::string>& folders) const
{
    if (!isPlainFileName(fontName))
        return {};
    try {
        for (const std::string& folder : folders) {
            const std::string path = folder + (folder.empty() ? "" : "/") + fontName + ".fdt";
            std::vector<uint8_t> bytes = readRegularFile(path);
            if (bytes.empty())
                continue;
            if (bytes.size() % 2 != 0)
                bytes.push_back(0);
            return bytes;
        }
    } catch (const std::exception&) {
        // Out of memory for a huge file: no font rather than an exception on the dispatcher.
    }
    return {};
}

std::vector<uint8_t> CFontLoader::convertOutlineFont(const std::string& fontName,
                                                     const std::vector<std::string>& folders) const
{
    try {
        CTTF2SFHConverter converter;
        if (!converter.convert(fontName, folders))
            return {};
        const std::string& text = converter.sfhText();
        std::vector<uint8_t> bytes;
        if (compileFdt(1.0f, 1.0f, 0.0f, text.data(), text.size(), bytes) != FDT_OK)
            return {};
        return bytes;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace TLV_Kovlink
