#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// Gives the bytes of a font the controller asks for: a ready FDT file of that
// name from the font folders, or else an outline font of that name converted
// to FDT. One instance serves the process; it keeps no state.
class CFontLoader {
public:
    static CFontLoader& instance();

    CFontLoader() = default;
    virtual ~CFontLoader() = default;

    // The content of the first non-empty file fontName + ".fdt" in folder order,
    // with one zero byte appended when its size is odd (the upload sends 16-bit
    // words); empty when there is none. A file beyond MaxFontFileBytes is
    // passed over unread. A name that would leave the folders (a
    // "/" or a zero byte in it) finds nothing.
    std::vector<uint8_t> findFdtFile(const std::string& fontName, const std::vector<std::string>& folders) const;

    // FDT bytes compiled from the outline font whose full name is fontName;
    // empty when there is none or it cannot be converted.
    std::vector<uint8_t> convertOutlineFont(const std::string& fontName,
                                            const std::vector<std::string>& folders) const;
};

} // namespace TLV_Kovlink
