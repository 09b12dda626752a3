#include "TLV_Kovlink/correction/ExtrapolationData.h"

#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace TLV_Kovlink {

namespace {

constexpr double FULL_SCALE = 8388608.0; // 2^23
constexpr int32_t MAXIMUM_VALUE = 0x7FFFFF;
constexpr int32_t MINIMUM_VALUE = -0x800000;

// trunc(c / halfField * 2^23), limited to the signed 24-bit range.
int32_t tableValue(double corrected, double halfField)
{
    const double scaled = std::trunc(corrected / halfField * FULL_SCALE);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= double(MAXIMUM_VALUE))
        return MAXIMUM_VALUE;
    if (scaled <= double(MINIMUM_VALUE))
        return MINIMUM_VALUE;
    return int32_t(scaled);
}

} // namespace

std::vector<uint8_t> CDistortion::tableBytes(bool channelX) const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(TABLE_BYTES);
    for (int32_t y = 0; y < SIZE; ++y) {
        for (int32_t x = 0; x < SIZE; ++x) {
            const CDistortionDelta& delta = at(x, y);
            const uint32_t value = uint32_t(channelX ? delta.x : delta.y);
            bytes.push_back(uint8_t(value >> 16));
            bytes.push_back(uint8_t(value >> 8));
            bytes.push_back(uint8_t(value));
        }
    }
    return bytes;
}

bool CExtrapolationData::readFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_measuredMutex);
    m_measured.clear();
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str()))
        return false;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || std::string(root->Value()) != "EXTRAPOLATIONDATA")
        return false;
    int dimension = m_dimension;
    double gridSize = m_gridSize;
    if (root->QueryIntAttribute("dimension", &dimension) == TIXML_NO_ATTRIBUTE
        || root->QueryDoubleAttribute("gridsize", &gridSize) == TIXML_NO_ATTRIBUTE)
        return false;
    m_dimension = dimension;
    m_gridSize = gridSize;
    // The interpolation divides by dimension - 1 and spreads the points over
    // the grid size: other files have no meaning.
    if (m_dimension < 2 || !(m_gridSize > 0.0) || !std::isfinite(m_gridSize))
        return false;
    for (const TiXmlElement* point = root->FirstChildElement(); point; point = point->NextSiblingElement()) {
        int indexX = 0;
        int indexY = 0;
        double valueX = 0.0;
        double valueY = 0.0;
        if (point->QueryIntAttribute("indexx", &indexX) == TIXML_NO_ATTRIBUTE
            || point->QueryIntAttribute("indexy", &indexY) == TIXML_NO_ATTRIBUTE
            || point->QueryDoubleAttribute("valuex", &valueX) == TIXML_NO_ATTRIBUTE
            || point->QueryDoubleAttribute("valuey", &valueY) == TIXML_NO_ATTRIBUTE)
            return false;
        if (indexX < 0 || indexX >= m_dimension || indexY < 0 || indexY >= m_dimension)
            return false;
        m_measured.emplace_back(indexX, indexY, valueX, valueY);
    }
    return true;
}

std::vector<CDelta> CExtrapolationData::measured() const
{
    std::lock_guard<std::recursive_mutex> guard(m_measuredMutex);
    return m_measured;
}

std::vector<CDelta> CExtrapolationData::result() const
{
    std::lock_guard<std::recursive_mutex> guard(m_resultMutex);
    return m_result;
}

void CExtrapolationData::buildExtendedGrid()
{
    // The measured deltas shifted by one inside a ring of zero deltas. The
    // ring and the cells without a measurement read as zero in the lookup
    // alike, so only the measured cells are kept (the first of each point).
    std::lock_guard<std::recursive_mutex> guard(m_extendedMutex);
    std::lock_guard<std::recursive_mutex> measuredGuard(m_measuredMutex);
    m_extended.clear();
    for (const CDelta& delta : m_measured)
        m_extended.emplace(std::make_pair(delta.indexX + 1, delta.indexY + 1),
                           CDelta(delta.indexX + 1, delta.indexY + 1, delta.dx, delta.dy));
}

const CDelta* CExtrapolationData::extendedAt(int32_t indexX, int32_t indexY) const
{
    const auto found = m_extended.find(std::make_pair(indexX, indexY));
    return found == m_extended.end() ? nullptr : &found->second;
}

void CExtrapolationData::lookup(double x, double y, double span, double& correctedX, double& correctedY) const
{
    std::lock_guard<std::recursive_mutex> guard(m_extendedMutex);
    const double m = double(m_dimension) + 1.0;
    const double gx = std::clamp(x / (span * 0.5) * (m * 0.5) + m * 0.5, 0.0, m);
    const double gy = std::clamp(y / (span * 0.5) * (m * 0.5) + m * 0.5, 0.0, m);
    const int32_t ix = int32_t(std::trunc(gx));
    const int32_t iy = int32_t(std::trunc(gy));
    const double fx = gx - ix;
    const double fy = gy - iy;
    const auto delta = [&](int32_t a, int32_t b) {
        const CDelta* found = extendedAt(a, b);
        return found ? std::make_pair(found->dx, found->dy) : std::make_pair(0.0, 0.0);
    };
    const auto d00 = delta(ix, iy);
    const auto d10 = delta(ix + 1, iy);
    const auto d01 = delta(ix, iy + 1);
    const auto d11 = delta(ix + 1, iy + 1);
    const double dx = (1 - fy) * (1 - fx) * d00.first + (1 - fy) * fx * d10.first + fy * (1 - fx) * d01.first
                      + fy * fx * d11.first;
    const double dy = (1 - fy) * (1 - fx) * d00.second + (1 - fy) * fx * d10.second + fy * (1 - fx) * d01.second
                      + fy * fx * d11.second;
    correctedX = x + dx;
    correctedY = y + dy;
}

bool CExtrapolationData::computeTables(CDistortion& tables)
{
    if (m_fieldScale == 0.0f || m_lhScale == 0.0f || m_dimension < 2)
        return false;
    std::lock_guard<std::recursive_mutex> guard(m_resultMutex);
    m_result.clear();
    buildExtendedGrid();
    const float e = m_fieldScale / m_lhScale;
    const float span = float(double(m_dimension + 1) * m_gridSize / double(m_dimension - 1));
    const double step = 0.03125 * e * 0.5;
    m_result.reserve(size_t(CDistortion::SIZE) * CDistortion::SIZE);
    for (int32_t i = 0; i < CDistortion::SIZE; ++i) {
        for (int32_t j = 0; j < CDistortion::SIZE; ++j) {
            double correctedX = 0.0;
            double correctedY = 0.0;
            lookup((j - 32) * step, (i - 32) * step, span, correctedX, correctedY);
            m_result.emplace_back(j, i, correctedX, correctedY);
        }
    }
    // The result holds every grid point once, at i * 65 + j.
    const double halfField = double(e) * 0.5;
    for (const CDelta& point : m_result) {
        CDistortionDelta& entry = tables.at(point.indexX, point.indexY);
        entry.x = tableValue(point.dx, halfField);
        entry.y = tableValue(point.dy, halfField);
    }
    return true;
}

bool CExtrapolationData::buildTables(CController& controller, const std::string& tableX, const std::string& tableY)
{
    CDistortion tables;
    if (!computeTables(tables))
        return false;
    if (writeCorrectionTable(controller, tableX, tables, true) != 0)
        return false;
    return writeCorrectionTable(controller, tableY, tables, false) == 0;
}

int32_t writeCorrectionTable(CController& controller, const std::string& path, const CDistortion& tables,
                             bool channelX)
{
    const std::vector<uint8_t> bytes = tables.tableBytes(channelX);
    CNodeObject* node = controller.getOrCreateNodeObject(path);
    if (!node)
        return -15;
    // A node the library has not described yet is read first, so that its
    // binary value can be set and encoded.
    if (node->varType() == VAR_TYPE_UNKNOWN) {
        const int32_t read = controller.readNode(node);
        if (read != 0)
            return read;
    }
    // Unswapped: the controller receives the bytes in table order.
    const int32_t set = node->setValueBin(bytes.data(), int32_t(bytes.size()), false, true);
    if (set != 0)
        return set;
    return node->write(false, false);
}

} // namespace TLV_Kovlink
