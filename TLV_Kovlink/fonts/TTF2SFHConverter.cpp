/*
 * Finds an outline font by its full name in a list of folders and rewrites its characters as SFH
 * text for the FDT compiler. convert opens the matching face, scales it to 1000 units per em and
 * writes a header, one line per character and the kerning pairs. For each character FreeType walks
 * the outline and calls moveTo, lineTo, conicTo and cubicTo, which append strokes to the text and
 * flatten curves into short lines. Each callback leaves its end point in the shared Decomposition
 * for the next one. The names found in a folder list are kept for the whole process behind a
 * mutex.
 */
#include "TLV_Kovlink/fonts/TTF2SFHConverter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

namespace TLV_Kovlink {

namespace {

// FreeType works in 26.6 fixed point; 72 points at 1000 dpi make one em 1000 units.
constexpr long DIVISOR = 64;
constexpr long CHARACTER_HEIGHT = 64 * 72;
constexpr unsigned RESOLUTION = 1000;
// In 26.6 units, so a chord may leave its curve by one whole font unit.
constexpr double TOLERANCE = 64.0;
// No hinting, no bitmaps, no global advance width.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
// Longer names are cut to this length before they are compared, so a longer requested name finds
// no face.
constexpr size_t MAX_NAME_LENGTH = 79;
// A cubic is split at most this often, which bounds the lines of one segment.
constexpr int MAX_CUBIC_DEPTH = 16;

struct Point {
    double x;
    double y;
};

// The text of the outline being walked and the end of its last segment.
struct Decomposition {
    std::string& text;
    FT_Vector current{0, 0};
    // x(t) = x0 + bx·t + cx·t², y(t) likewise, for the quadratic being flattened.
    double x0 = 0, bx = 0, cx = 0, y0 = 0, by = 0, cy = 0;
};

// The lead carries the join and the opening parenthesis: "-(" with 120 and 40 appends "-(120/40)",
// a point reached by a line.
void writePoint(std::string& text, const char* lead, long x, long y)
{
    text += lead;
    text += std::to_string(x);
    text += '/';
    text += std::to_string(y);
    text += ')';
}

void writeRoundedLine(std::string& text, const Point& point)
{
    // Adding one half before the cut rounds positive coordinates to the nearest unit: 100 / 64 =
    // 1.5625 becomes 2.
    writePoint(text, "-(", static_cast<long>(std::trunc(point.x / DIVISOR + 0.5)),
               static_cast<long>(std::trunc(point.y / DIVISOR + 0.5)));
}

Point conicAt(const Decomposition& d, double t)
{
    return {d.x0 + d.bx * t + d.cx * t * t, d.y0 + d.by * t + d.cy * t * t};
}

// Writes the lines from a, which is already in the text, to b. The distance of a quadratic from
// its chord is largest at the middle parameter, so testing that one point is enough. Each halving
// brings the deviation down to about a quarter. From (0, 0) over control (640, 1280) to (1280, 0)
// it is 640, then less than 160, then less than 64, which gives four lines.
void flattenConic(Decomposition& d, Point a, double ta, const Point& b, double tb)
{
    for (;;) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Equal ends give no direction to measure from and would divide by zero; nothing is
        // written for them.
        if (length <= 1e-10)
            return;
        const double tm = (ta + tb) / 2;
        const Point m = conicAt(d, tm);
        if (std::fabs((m.x - a.x) * dy - (m.y - a.y) * dx) / length <= TOLERANCE) {
            writeRoundedLine(d.text, b);
            return;
        }
        // The first half is written by recursion before the loop goes on with the second, which
        // keeps the points in drawing order.
        flattenConic(d, a, ta, m, tm);
        a = m;
        ta = tm;
    }
}

double distanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 1e-20 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
    // Beyond the ends of the segment the distance is taken to the nearer end. Measured to the
    // endless line, a control point far behind an end could pass as close.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

Point middle(const Point& a, const Point& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A cubic lies inside its control polygon, so once both control points are
// within the tolerance of the chord, the chord is close enough. Testing only
// the curve's middle would miss S-shaped segments whose middle is on the chord.
void flattenCubic(std::string& text, const Point& p0, const Point& p1, const Point& p2, const Point& p3, int depth)
{
    const double deviation = std::max(distanceToSegment(p1, p0, p3), distanceToSegment(p2, p0, p3));
    if (deviation <= TOLERANCE || depth >= MAX_CUBIC_DEPTH) {
        // A piece whose ends coincide would only repeat the current point.
        if (std::hypot(p3.x - p0.x, p3.y - p0.y) > 1e-10)
            writeRoundedLine(text, p3);
        return;
    }
    // Repeated midpoints split the cubic at t = 1/2 into two cubics that meet in split and
    // together trace the same curve.
    const Point p01 = middle(p0, p1);
    const Point p12 = middle(p1, p2);
    const Point p23 = middle(p2, p3);
    const Point p012 = middle(p01, p12);
    const Point p123 = middle(p12, p23);
    const Point split = middle(p012, p123);
    flattenCubic(text, p0, p01, p012, split, depth + 1);
    flattenCubic(text, split, p123, p23, p3, depth + 1);
}

Point toPoint(const FT_Vector& v)
{
    return {static_cast<double>(v.x), static_cast<double>(v.y)};
}

// A blank and a new parenthesis without a join make the compiler end the stroke before and start
// another. Like the other callbacks it returns 0, since any other value would stop the walk.
int moveTo(const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposition*>(user);
    writePoint(d.text, " (", to->x / DIVISOR, to->y / DIVISOR);
    d.current = *to;
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposition*>(user);
    writePoint(d.text, "-(", to->x / DIVISOR, to->y / DIVISOR);
    d.current = *to;
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposition*>(user);
    const Point s = toPoint(d.current);
    const Point c = toPoint(*control);
    const Point e = toPoint(*to);
    // The curve s(1-t)² + 2c·t(1-t) + e·t² sorted by powers of t: at t = 0 it gives s, at t = 1
    // the three terms add up to e.
    d.x0 = s.x;
    d.bx = 2 * (c.x - s.x);
    d.cx = e.x + s.x - 2 * c.x;
    d.y0 = s.y;
    d.by = 2 * (c.y - s.y);
    d.cy = e.y + s.y - 2 * c.y;
    flattenConic(d, s, 0.0, e, 1.0);
    d.current = *to;
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto& d = *static_cast<Decomposition*>(user);
    flattenCubic(d.text, toPoint(d.current), toPoint(*control1), toPoint(*control2), toPoint(*to), 0);
    d.current = *to;
    return 0;
}

// A UTF-16 big-endian name as single bytes: the low byte, or "?" beyond Latin-1.
std::string narrowUtf16(const FT_SfntName& record)
{
    std::string name;
    // The bytes 00 41 give "A", 20 AC gives "?". A lone last byte is ignored.
    for (FT_UInt i = 0; i + 1 < record.string_len && name.size() < MAX_NAME_LENGTH; i += 2)
        name += record.string[i] == 0 ? static_cast<char>(record.string[i + 1]) : '?';
    return name;
}

// The first name record of the face that is a full font name (name ID 4) and matches.
template <typename Matches>
bool findFullName(FT_Face face, Matches matches, FT_SfntName& record)
{
    // The record is overwritten for each name looked at, so it means something only after true.
    // Its string is not zero-terminated and belongs to the face, so it must be copied before the
    // face is closed.
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        if (FT_Get_Sfnt_Name(face, i, &record) == 0 && record.name_id == TT_NAME_ID_FULL_NAME && matches(record))
            return true;
    }
    return false;
}

// The full font name of the face: the US English Windows name, else a Unicode
// one, else a Mac Roman one; empty when it has none.
std::string fullFontName(FT_Face face)
{
    FT_SfntName record{};
    std::string name;
    if (findFullName(face, [](const FT_SfntName& r) {
            return r.platform_id == TT_PLATFORM_MICROSOFT && r.encoding_id == TT_MS_ID_UNICODE_CS
                   && r.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES;
        }, record)) {
        name = narrowUtf16(record);
    } else if (findFullName(face, [](const FT_SfntName& r) {
                   return r.platform_id == TT_PLATFORM_APPLE_UNICODE && r.language_id != 0;
               }, record)) {
        name = narrowUtf16(record);
    } else if (findFullName(face, [](const FT_SfntName& r) {
                   return r.platform_id == TT_PLATFORM_MACINTOSH && r.encoding_id == TT_MAC_ID_ROMAN
                          && r.language_id != 0;
               }, record)) {
        name.assign(reinterpret_cast<const char*>(record.string), std::min<size_t>(record.string_len, MAX_NAME_LENGTH));
    }
    // A first character beyond Latin-1 means the name cannot be shown in single bytes, so the face
    // counts as unnamed.
    if (!name.empty() && name[0] == '?')
        name.clear();
    return name;
}

// Calls visit(face, path, index) for every face of every font file in the
// folders, in order, until it returns true. The face is closed afterwards.
template <typename Visit>
bool forEachFace(FT_Library library, const std::vector<std::string>& folders, Visit visit)
{
    for (const std::string& folder : folders) {
        for (const std::string& path : CTTF2SFHConverter::listFolder(folder)) {
            FT_Face face = nullptr;
            // Face 0 is opened first because it tells how many faces the file holds; the loop then
            // uses it without opening it again. Files that FreeType cannot read are passed over.
            if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
                continue;
            const FT_Long faceCount = face->num_faces;
            if (faceCount < 1)
                FT_Done_Face(face);
            for (FT_Long index = 0; index < faceCount; ++index) {
                if (index > 0) {
                    face = nullptr;
                    if (FT_New_Face(library, path.c_str(), index, &face) != 0)
                        continue;
                }
                const bool done = visit(face, path, index);
                // The face is closed before the result is looked at, so visit must copy what it
                // wants to keep.
                FT_Done_Face(face);
                if (done)
                    return true;
            }
        }
    }
    return false;
}

std::mutex& fontNameMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by the folder list including its order. Callers must hold fontNameMutex while they use the
// map.
std::map<std::vector<std::string>, std::vector<std::string>>& fontNameLists()
{
    static std::map<std::vector<std::string>, std::vector<std::string>> lists;
    return lists;
}

} // namespace

CTTF2SFHConverter::CTTF2SFHConverter()
{
    FT_Library library = nullptr;
    // If FreeType cannot start, m_library is not set here, and searching, converting and listing
    // all end early with nothing.
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

CTTF2SFHConverter::~CTTF2SFHConverter()
{
    // The face must go first: FT_Done_FreeType also destroys the faces of the library, and m_face
    // would then be closed twice.
    closeFace();
    if (m_library)
        FT_Done_FreeType(m_library);
}

void CTTF2SFHConverter::closeFace()
{
    if (m_face) {
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
}

std::vector<std::string> CTTF2SFHConverter::listFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error)
        return {};
    std::vector<std::string> names;
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        if (error)
            return {};
        std::string name = entry->path().filename().string();
        // One name or path over the limit empties the whole list, as an error while reading the
        // folder does.
        if (name.size() >= 256 || folder.size() + 1 + name.size() > 4095)
            return {};
        // A separate error code, so that an entry whose type cannot be read is skipped without
        // ending the list.
        std::error_code typeError;
        // Folders are skipped, and so are sockets and pipes that would block a read.
        if (entry->is_regular_file(typeError))
            names.push_back(std::move(name));
    }
    // A failed increment turns the iterator into the end iterator, which leaves the loop before
    // the check inside it can see the error.
    if (error)
        return {};
    // Directory order is unspecified; sorting makes the choice between fonts of the same name
    // repeatable.
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = folder + "/" + name;
    return names;
}

CTTF2SFHConverter::FontFile CTTF2SFHConverter::findFontFile(const std::string& fontName,
                                                            const std::vector<std::string>& folders)
{
    FontFile found;
    if (!m_library)
        return found;
    forEachFace(m_library, folders, [&](FT_Face face, const std::string& path, FT_Long index) {
        if (fullFontName(face) != fontName)
            return false;
        // The first match in folder and file order wins. Without one, the index stays negative,
        // which is how convert recognises it.
        found = {path, index};
        return true;
    });
    return found;
}

bool CTTF2SFHConverter::convert(const std::string& fontName, const std::vector<std::string>& folders)
{
    // Cleared first and filled only at the end, so a failed conversion leaves no text of an
    // earlier font behind.
    m_sfhText.clear();
    if (!m_library)
        return false;
    const FontFile file = findFontFile(fontName, folders);
    if (file.faceIndex < 0)
        return false;
    closeFace();
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, file.path.c_str(), file.faceIndex, &face) != 0)
        return false;
    // From here the object owns the face: glyphText reads it, and closeFace releases it on the
    // next conversion or at destruction.
    m_face = face;
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, CHARACTER_HEIGHT, 0, RESOLUTION) != 0)
        return false;

    std::string text;
    text += ":" + fontName + "\n";
    // "X0" with the digit zero: the compiler does not know the key and skips it.
    text += "!X0=166\n";
    // A zero width makes the compiler treat the font as proportional; the widths come from the
    // glyph lines.
    text += "!CW=0\n";
    text += "!FT=2\n";

    const unsigned long limit = static_cast<unsigned long>(std::min<FT_Long>(face->num_glyphs, 256));
    std::vector<unsigned long> codes;
    // Codes are written as single raw bytes, so 255 is the highest possible one, and the control
    // codes below 32 and at 127 are left out.
    for (unsigned long code = 32; code < limit; ++code) {
        if (code == 127)
            continue;
        codes.push_back(code);
        text += '\'';
        text += static_cast<char>(code);
        text += "' ";
        text += glyphText(code);
        text += '\n';
    }

    if (FT_HAS_KERNING(face)) {
        // Glyph indices are looked up once per character, as the loops below visit up to 223 × 223
        // = 49729 pairs.
        std::vector<FT_UInt> indices;
        for (unsigned long code : codes)
            indices.push_back(FT_Get_Char_Index(face, code));
        for (size_t first = 0; first < codes.size(); ++first) {
            for (size_t second = 0; second < codes.size(); ++second) {
                FT_Vector kerning{0, 0};
                if (FT_Get_Kerning(face, indices[first], indices[second], FT_KERNING_DEFAULT, &kerning) != 0)
                    continue;
                const long value = kerning.x / DIVISOR;
                // Kerning of less than one unit is 0 after the division and would only lengthen
                // the text.
                if (value == 0)
                    continue;
                text += '"';
                text += static_cast<char>(codes[first]);
                text += static_cast<char>(codes[second]);
                text += "\" ";
                text += std::to_string(value);
                text += '\n';
            }
        }
    }
    m_sfhText = std::move(text);
    return true;
}

std::string CTTF2SFHConverter::glyphText(unsigned long code)
{
    const FT_UInt index = FT_Get_Char_Index(m_face, code);
    // A lone dot closes the glyph at once: the character is defined but has no strokes.
    if (index == 0 || FT_Load_Glyph(m_face, index, LOAD_FLAGS) != 0)
        return ".";
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_face->glyph, &glyph) != 0)
        return ".";
    std::string text;
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The width item comes before the strokes, because the compiler refuses one while a join
        // is pending. A blank character ends up as just its width and the dot.
        text = "(" + std::to_string(m_face->glyph->advance.x / DIVISOR) + ") ";
        if (outlineItems(reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, text))
            text += '.';
        else
            text = ".";
    } else {
        text = ".";
    }
    // FT_Get_Glyph made a copy that belongs to the caller, so it is released on both paths.
    FT_Done_Glyph(glyph);
    return text;
}

bool CTTF2SFHConverter::outlineItems(const FT_Outline_& outline, std::string& items)
{
    // The two zeros are shift and delta, so the callbacks get the coordinates unchanged in 26.6
    // units.
    static const FT_Outline_Funcs callbacks = {&moveTo, &lineTo, &conicTo, &cubicTo, 0, 0};
    Decomposition decomposition{items};
    return FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &callbacks, &decomposition) == 0;
}

std::vector<std::string> CTTF2SFHConverter::fontNames(const std::vector<std::string>& folders)
{
    // The lock is held during the scan too, so a second thread waits for the list instead of
    // reading all the fonts again.
    std::lock_guard<std::mutex> lock(fontNameMutex());
    auto& lists = fontNameLists();
    const auto kept = lists.find(folders);
    if (kept != lists.end())
        return kept->second;
    std::vector<std::string> names;
    if (!m_library)
        return names;
    forEachFace(m_library, folders, [&](FT_Face face, const std::string&, FT_Long) {
        std::string name = fullFontName(face);
        if (!name.empty())
            names.push_back(std::move(name));
        // Returning false keeps the walk going through every face.
        return false;
    });
    // An empty result is not kept, so the next call searches again. A kept list does not notice
    // fonts added later until forgetFontNames is called.
    if (!names.empty())
        lists.emplace(folders, names);
    return names;
}

// Drops the lists of all folder combinations; the next fontNames call for each reads the folders
// anew.
void CTTF2SFHConverter::forgetFontNames()
{
    std::lock_guard<std::mutex> lock(fontNameMutex());
    fontNameLists().clear();
}

} // namespace TLV_Kovlink
