#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;
class CHead;

// The scan-field correction of a head, improved from measured deltas.
class CScanfieldCorrection : public CTELVORObject {
public:
    // The id comes from a library-wide counter: the first correction of a
    // process has the id 2.
    explicit CScanfieldCorrection(CHead* head);

    int32_t correctionId() const { return m_correctionId; }
    CHead* head() const { return m_head; }

    // Improves the controller's correction from an extrapolation-data file:
    // backups of the active tables, two new tables, and the script that
    // combines them. Stops at the first failed step; true when all succeeded.
    // A file that cannot be used is refused before anything is sent.
    bool improve(CController& controller, const std::string& file);

private:
    const int32_t m_correctionId;
    CHead* const m_head;
};

// One scan head of a controller (index 0 or 1) with its correction.
class CHead : public CTELVORObject {
public:
    CHead(int32_t headId, int32_t headIndex);

    int32_t headId() const { return m_headId; }
    int32_t headIndex() const { return m_headIndex; }
    CScanfieldCorrection& correction() { return *m_correction; }
    // "dev.dist_xy" for the first head, "dev.dist_xy_2" for the second.
    std::string nodePath() const;

    // Builds the head's correction subtree from a text file; the build's result.
    int32_t loadDistortion(CController& controller, const std::string& file);
    // Writes the text dump of the head's correction subtree to a file: 0, or
    // -15 when the dump fails or the file cannot be written.
    int32_t saveDistortion(CController& controller, const std::string& file);

private:
    const int32_t m_headId;
    const int32_t m_headIndex;
    std::unique_ptr<CScanfieldCorrection> m_correction;
};

// A controller's two heads: id 1 at index 0, id 2 at index 1.
class CHeadCollection : public CTELVORObject {
public:
    CHeadCollection();
    size_t count() const { return m_heads.size(); }
    // The head at a position, or none.
    CHead* headAt(int32_t index) const;
    CHead* headById(int32_t headId) const;
    // The head whose correction has that id, or none.
    CScanfieldCorrection* correctionById(int32_t correctionId) const;

private:
    std::vector<std::unique_ptr<CHead>> m_heads;
};

// The heads of a controller, made on first use and kept while the
// controller lives.
std::shared_ptr<CHeadCollection> headCollectionOf(const std::shared_ptr<CController>& controller);

} // namespace TLV_Kovlink
