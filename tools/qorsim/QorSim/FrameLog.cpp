#include "QorSim/FrameLog.h"

namespace QorSim {

using namespace TLV_Kovlink;

const TAGOBJECT* CRecordedFrame::child(int index) const
{
    return tree ? tree->child(index) : nullptr;
}

CRecordedFrame recordFrame(const uint16_t* words, size_t wordCount)
{
    CRecordedFrame frame;
    frame.words.assign(words, words + wordCount);
    frame.type = wordCount > 0 ? words[0] : 0;
    std::unique_ptr<TAGOBJECT> tree;
    frame.parseResult = parseFrame(words, wordCount, tree);
    if (frame.parseResult != CODEC_OK)
        return frame;
    if (const auto* request = tagCast<TOBJ_REQUEST>(tree.get())) {
        frame.id = request->requestId;
        if (const auto* name = tagCast<TOBJ_NAME>(request->firstChild()))
            frame.command = name->text();
    } else if (const auto* response = tagCast<TOBJ_RESPONSE>(tree.get())) {
        frame.id = response->requestId;
    }
    frame.tree = std::move(tree);
    return frame;
}

void CFrameLog::append(CRecordedFrame frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.push_back(std::move(frame));
    }
    m_changed.notify_all();
}

void CFrameLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

size_t CFrameLog::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.size();
}

std::vector<CRecordedFrame> CFrameLog::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

bool CFrameLog::waitForCount(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&]() { return m_frames.size() >= count; });
}

std::optional<CRecordedFrame> CFrameLog::waitFor(const Predicate& predicate,
                                                 std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::optional<CRecordedFrame> found;
    size_t checked = 0;
    m_changed.wait_for(lock, timeout, [&]() {
        for (; checked < m_frames.size(); ++checked) {
            if (predicate(m_frames[checked])) {
                found = m_frames[checked];
                return true;
            }
        }
        return false;
    });
    return found;
}

std::optional<CRecordedFrame> CFrameLog::waitForCommand(const std::string& command,
                                                        std::chrono::milliseconds timeout) const
{
    return waitFor([&](const CRecordedFrame& frame) { return frame.isRequest() && frame.command == command; },
                   timeout);
}

std::optional<CRecordedFrame> CFrameLog::waitForResponse(uint32_t requestId,
                                                         std::chrono::milliseconds timeout) const
{
    return waitFor([&](const CRecordedFrame& frame) { return frame.isResponse() && frame.id == requestId; },
                   timeout);
}

} // namespace QorSim
