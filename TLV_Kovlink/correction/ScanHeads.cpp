#include "TLV_Kovlink/correction/ScanHeads.h"

#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_Kovlink/correction/ExtrapolationData.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/requests/SessionRequests.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace TLV_Kovlink {

namespace {

const char* const TABLE_PREFIX = "dev.dist_xy.tbl.";

std::atomic<int32_t> correctionCounter{1};

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

int32_t executeScript(CController& controller, const std::string& script)
{
    CLibraryRequestExecScript request(script);
    request.setController(&controller);
    return request.execute();
}

// Copies the active table `source` into the node of `backup`, made when absent.
std::string backupScript(const std::string& backup, const std::string& source)
{
    const std::string path = quoted(TABLE_PREFIX + backup);
    return "if (!node_exists(" + path + ")) {\n"
           " create_node(" + path + ", " + quoted("VAR:BIN") + ");\n"
           " }\n"
           "resize_bin(" + path + ", 65*65*3);\n"
           "copy_xft(" + quoted(backup) + "," + quoted(source) + ");\n";
}

// A REAL32 node's value read anew from the controller; another type counts
// as 0. False when the node cannot be had or read.
bool readScale(CController& controller, const std::string& path, float& value)
{
    value = 0.0f;
    CNodeObject* node = controller.getOrCreateNodeObject(path);
    if (!node || controller.readNode(node) != 0)
        return false;
    if (node->varType() == VAR_TYPE_REAL32)
        node->getValueReal32(value);
    return true;
}

} // namespace

CScanfieldCorrection::CScanfieldCorrection(CHead* head) : m_correctionId(++correctionCounter), m_head(head) {}

bool CScanfieldCorrection::improve(CController& controller, const std::string& file)
{
    if (!m_head || !m_head->isAlive())
        return false;
    // A file that cannot be used is refused before the controller is touched;
    // the largest grid's file holds some 80 MB, within the job bound.
    CExtrapolationData data;
    if (!controller.fileWithinBound(file.c_str(), MaxJobFileBytes, "CScanfieldCorrection::improve")
        || !data.readFile(file))
        return false;

    static const char* const removed[] = {"ch0_data_ole_a", "ch1_data_ole_a", "M_M_ch0_data_ole",
                                          "M_M_ch1_data_ole"};
    for (const char* name : removed) {
        CLibraryRequestNDDel request(TABLE_PREFIX + std::string(name), false);
        request.setController(&controller);
        request.execute(); // absent tables are fine
    }
    // Each later step needs the earlier ones: the script that combines the
    // tables runs only on complete backups and new tables.
    if (executeScript(controller, backupScript("ch0_data_ole_a", "ch0_data")) != 0
        || executeScript(controller, backupScript("ch1_data_ole_a", "ch1_data")) != 0)
        return false;
    const std::string tableX = TABLE_PREFIX + std::string("M_M_ch0_data_ole");
    const std::string tableY = TABLE_PREFIX + std::string("M_M_ch1_data_ole");
    const int32_t tableSize = int32_t(CDistortion::TABLE_BYTES);
    if (controller.createNode(tableX.c_str(), "VAR:BIN", tableSize, 0, nullptr) != 0
        || controller.createNode(tableY.c_str(), "VAR:BIN", tableSize, 0, nullptr) != 0)
        return false;
    float lhScale = 0.0f;
    float fieldScale = 0.0f;
    if (!readScale(controller, "dev.dist_xy.lh_scale", lhScale)
        || !readScale(controller, "dev.dist_xy.field_scale", fieldScale))
        return false;
    data.setScales(fieldScale, lhScale);
    // Scales of 0 build no tables: nothing to combine.
    if (!data.buildTables(controller, tableX, tableY))
        return false;
    std::string concat = "concat_xft(";
    const char* const tables[] = {"ch0_data",       "ch1_data",         "ch0_data_ole_a",
                                  "ch1_data_ole_a", "M_M_ch0_data_ole", "M_M_ch1_data_ole"};
    for (size_t i = 0; i < 6; ++i)
        concat += (i ? ", " : "") + quoted(tables[i]);
    concat += ");\n";
    return executeScript(controller, concat) == 0;
}

CHead::CHead(int32_t headId, int32_t headIndex)
    : m_headId(headId), m_headIndex(headIndex), m_correction(std::make_unique<CScanfieldCorrection>(this))
{
}

std::string CHead::nodePath() const
{
    return m_headIndex == 0 ? std::string("dev.dist_xy") : "dev.dist_xy_" + std::to_string(m_headIndex + 1);
}

int32_t CHead::loadDistortion(CController& controller, const std::string& file)
{
    return controller.loadSubtreeFromTextFile(nodePath().c_str(), file.c_str());
}

int32_t CHead::saveDistortion(CController& controller, const std::string& file)
{
    std::string text;
    if (dumpTreeAsText(&controller, nodePath() + ".*", std::string(), text) != 0) {
        // Whatever the dump left in errno is not a cause of the file's.
        errno = 0;
        return -15;
    }
    return writeWholeFile(file.c_str(), text) ? 0 : -15;
}

CHeadCollection::CHeadCollection()
{
    m_heads.push_back(std::make_unique<CHead>(1, 0));
    m_heads.push_back(std::make_unique<CHead>(2, 1));
}

CHead* CHeadCollection::headAt(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_heads.size())
        return nullptr;
    return m_heads[size_t(index)].get();
}

CHead* CHeadCollection::headById(int32_t headId) const
{
    for (const auto& head : m_heads)
        if (head->headId() == headId)
            return head.get();
    return nullptr;
}

CScanfieldCorrection* CHeadCollection::correctionById(int32_t correctionId) const
{
    for (const auto& head : m_heads)
        if (head->correction().correctionId() == correctionId)
            return &head->correction();
    return nullptr;
}

std::shared_ptr<CHeadCollection> headCollectionOf(const std::shared_ptr<CController>& controller)
{
    if (!controller)
        return nullptr;
    static std::mutex* mutex = new std::mutex();
    static auto* collections =
        new std::map<int32_t, std::pair<std::weak_ptr<CController>, std::shared_ptr<CHeadCollection>>>();
    std::lock_guard<std::mutex> guard(*mutex);
    for (auto entry = collections->begin(); entry != collections->end();) {
        if (entry->second.first.expired())
            entry = collections->erase(entry);
        else
            ++entry;
    }
    auto& entry = (*collections)[controller->handle()];
    if (!entry.second)
        entry = {controller, std::make_shared<CHeadCollection>()};
    return entry.second;
}

} // namespace TLV_Kovlink
