#pragma once

#include <string>
#include <vector>

// FreeType's handle types, declared here so that users of the converter do not
// need FreeType's headers.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_Outline_;

namespace TLV_Kovlink {

// Writes a scalable font read through FreeType as SFH text (the source of the
// controller's FDT fonts), at 1000 units per em, and lists the full names of
// the fonts in a set of folders. Each converter has its own FreeType library,
// so converters on different threads do not share FreeType state.
class CTTF2SFHConverter {
public:
    CTTF2SFHConverter();
    virtual ~CTTF2SFHConverter();
    CTTF2SFHConverter(const CTTF2SFHConverter&) = delete;
    CTTF2SFHConverter& operator=(const CTTF2SFHConverter&) = delete;

    // Finds the face whose full name equals fontName in the folders (in order)
    // and writes it as SFH text; false when there is none or it is not usable.
    bool convert(const std::string& fontName, const std::vector<std::string>& folders);
    const std::string& sfhText() const { return m_sfhText; }

    // The full names of all faces of all font files in the folders. A non-empty
    // answer is kept for the process and given again for the same folders.
    std::vector<std::string> fontNames(const std::vector<std::string>& folders);
    // Drops the kept names, so that the next call scans again.
    static void forgetFontNames();

    // The SFH items of one outline in 26.6 units: " (x/y)" starts a contour,
    // "-(x/y)" draws a line to the point; quadratic and cubic segments are
    // flattened into lines. False when FreeType cannot walk the outline.
    static bool outlineItems(const FT_Outline_& outline, std::string& items);

    // The regular files of a folder in byte order of their names, each as
    // folder + "/" + name; none when the folder cannot be listed.
    static std::vector<std::string> listFolder(const std::string& folder);

private:
    struct FontFile {
        std::string path;
        long faceIndex = -1;
    };

    FontFile findFontFile(const std::string& fontName, const std::vector<std::string>& folders);
    std::string glyphText(unsigned long code);
    void closeFace();

    std::string m_sfhText;
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
};

} // namespace TLV_Kovlink
