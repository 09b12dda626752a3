/*
 * Answers the controller's data commands from one shared state that tests can change while the
 * simulator runs. installDataCommands creates the CDataState and registers handlers that each keep
 * a reference to it. Setters decide what later requests get, handlers record uploads and builds,
 * and getters hand back copies of those records. One mutex guards the fields on both sides, while
 * the connection hooks run outside it.
 */
#include "QorSim/DataCommands.h"

#include "QorSim/Simulator.h"

#include <algorithm>

namespace QorSim {

using namespace TLV_Kovlink;
using Guard = std::lock_guard<std::mutex>;

void CDataState::setDumpText(const std::string& text)
{
    Guard guard(m_mutex);
    m_dumpText = text;
}

void CDataState::setXmlText(const std::string& text)
{
    Guard guard(m_mutex);
    m_xmlText = text;
}

void CDataState::setRefuseXmlLoads(bool refuse)
{
    Guard guard(m_mutex);
    m_refuseXmlLoads = refuse;
}

void CDataState::setChannels(std::vector<CSimChannel> channels)
{
    Guard guard(m_mutex);
    m_channels = std::move(channels);
}

// The four parts change under one lock, so a request sees either the old grid or the new one.
// Counts and word total are not compared here, which lets a test serve a block that is too short
// for its counts.
void CDataState::setCorrectionGrid(std::vector<int32_t> integers, std::vector<float> values,
                                   std::vector<uint16_t> words, bool odd)
{
    Guard guard(m_mutex);
    m_gridIntegers = std::move(integers);
    m_gridValues = std::move(values);
    m_gridWords = std::move(words);
    m_gridOdd = odd;
}

void CDataState::setCorrectionGridAnswer(CorrectionGridAnswer answer)
{
    Guard guard(m_mutex);
    m_gridAnswer = answer;
}

// Returns a copy, so the caller can go through it after the lock is gone, even if setChannels
// replaces the list meanwhile.
std::vector<CSimChannel> CDataState::channels() const
{
    Guard guard(m_mutex);
    return m_channels;
}

// Both hooks are swapped together. A handler that has already copied the previous hook may still
// call it after this returns, so whatever a hook captures must outlive such a call.
void CDataState::setConnectionHooks(ConnectionOpened opened, ConnectionCancelled cancelled)
{
    Guard guard(m_mutex);
    m_connectionOpened = std::move(opened);
    m_connectionCancelled = std::move(cancelled);
}

// The lock covers the pointer, not the object behind it.
std::shared_ptr<CSignalStreamState> CDataState::signalStreams() const
{
    Guard guard(m_mutex);
    return m_signalStreams;
}

void CDataState::setSignalStreams(std::shared_ptr<CSignalStreamState> streams)
{
    Guard guard(m_mutex);
    m_signalStreams = std::move(streams);
}

void CDataState::setRefuseDataRequests(bool refuse)
{
    Guard guard(m_mutex);
    m_refuseDataRequests = refuse;
}

void CDataState::setRefusedChannel(const std::string& channelName)
{
    Guard guard(m_mutex);
    m_refusedChannel = channelName;
}

std::vector<std::vector<uint8_t>> CDataState::fonts() const
{
    Guard guard(m_mutex);
    return m_fonts;
}

std::vector<CSimBitmap> CDataState::bitmaps() const
{
    Guard guard(m_mutex);
    return m_bitmaps;
}

std::vector<std::pair<std::string, std::string>> CDataState::xmlLoads() const
{
    Guard guard(m_mutex);
    return m_xmlLoads;
}

std::vector<std::pair<std::string, std::string>> CDataState::builds() const
{
    Guard guard(m_mutex);
    return m_builds;
}

namespace {

// An argument that gives no INT16 counts as 0, so "SetBitmap" still stores the bitmap, with 0 in
// that field, instead of refusing it.
int16_t int16Argument(const CCommandContext& context, int index)
{
    const auto* number = tagCast<TOBJ_INT16>(context.argument(index));
    return number ? number->value : int16_t(0);
}

CAnswer textAnswer(uint32_t requestId, const std::string& text, bool asName)
{
    CAnswer answer;
    if (asName)
        answer.addPiece(requestId).addChild<TOBJ_NAME>(text);
    else
        answer.addPiece(requestId).addChild<TOBJ_STRING>(text);
    return answer;
}

CAnswer numberAnswer(uint32_t requestId, int32_t number)
{
    CAnswer answer;
    answer.addPiece(requestId).addChild<TOBJ_INT32>(number);
    return answer;
}

} // namespace

std::shared_ptr<CDataState> installDataCommands(CSimulator& simulator)
{
    // Handlers capture the shared pointer by value, so the state lives on even if the caller drops
    // the returned one.
    auto state = std::make_shared<CDataState>();

    simulator.setCommandHandler("ND_QorBuild", [state](const CCommandContext& context) {
        const std::string target = context.textArgument(0);
        {
            Guard guard(state->m_mutex);
            // Argument 0 is the target and argument 3 the text; arguments 1 and 2 are ignored. The
            // build is recorded and nothing is compiled: a target "A" is answered with the name
            // "A.Built".
            state->m_builds.emplace_back(target, context.textArgument(3));
        }
        return textAnswer(context.requestId(), target + ".Built", true);
    });
    simulator.setCommandHandler("ND_QorDump", [state](const CCommandContext& context) {
        // Held until the answer is built, because textAnswer reads m_dumpText by reference.
        Guard guard(state->m_mutex);
        return textAnswer(context.requestId(), state->m_dumpText, false);
    });
    simulator.setCommandHandler("XMLDump", [state](const CCommandContext& context) {
        Guard guard(state->m_mutex);
        return textAnswer(context.requestId(), state->m_xmlText, false);
    });
    simulator.setCommandHandler("LoadDataXml", [state](const CCommandContext& context) {
        Guard guard(state->m_mutex);
        // Recorded before the refusal is decided, so a test finds the refused loads in xmlLoads()
        // too.
        state->m_xmlLoads.emplace_back(context.textArgument(0), context.textArgument(1));
        return state->m_refuseXmlLoads ? CAnswer::nak(context.requestId()) : CAnswer::ack(context.requestId());
    });
    simulator.setCommandHandler("FontUpload", [state](const CCommandContext& context) {
        const auto* bin = tagCast<TOBJ_BIN>(context.argument(0));
        // Without a binary block the upload is refused and leaves no record, unlike a refused
        // "LoadDataXml".
        if (!bin)
            return CAnswer::nak(context.requestId());
        Guard guard(state->m_mutex);
        state->m_fonts.push_back(bin->bytes());
        return CAnswer::ack(context.requestId());
    });
    simulator.setCommandHandler("SetBitmap", [state](const CCommandContext& context) {
        const auto* bin = tagCast<TOBJ_BIN>(context.argument(4));
        if (!bin)
            return CAnswer::nak(context.requestId());
        CSimBitmap bitmap{context.textArgument(0), int16Argument(context, 1), int16Argument(context, 2),
                          int16Argument(context, 3), bin->bytes()};
        Guard guard(state->m_mutex);
        state->m_bitmaps.push_back(std::move(bitmap));
        return CAnswer::ack(context.requestId());
    });
    simulator.setCommandHandler("GetCorrectionGrid", [state](const CCommandContext& context) {
        Guard guard(state->m_mutex);
        if (state->m_gridAnswer == CDataState::CorrectionGridAnswer::Refused)
            return CAnswer::nak(context.requestId());
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        // Order matters: integers, then reals, then the data block, all in one piece. The initial
        // state gives 4 + 6 elements with the block as the eleventh.
        for (int32_t number : state->m_gridIntegers)
            piece.addChild<TOBJ_INT32>(number);
        for (float value : state->m_gridValues)
            piece.addChild<TOBJ_REAL32>(value);
        if (state->m_gridAnswer == CDataState::CorrectionGridAnswer::WithoutData)
            return answer;
        const std::vector<uint16_t>& words = state->m_gridWords;
        // The piece takes ownership of its buffer, so the words are copied and m_gridWords remains
        // for the next request. The extra element keeps the allocation from being empty; it is not
        // counted in the length passed on.
        std::unique_ptr<uint16_t[]> data(new uint16_t[words.size() + 1]);
        std::copy(words.begin(), words.end(), data.get());
        piece.addChild<TOBJ_BIN>(std::move(data), uint32_t(words.size()), state->m_gridOdd);
        return answer;
    });
    simulator.setCommandHandler("QueryTimedSignalStreamChannelTypes", [state](const CCommandContext& context) {
        Guard guard(state->m_mutex);
        CAnswer answer;
        // A controller without channels answers with no elements at all.
        auto& piece = answer.addPiece(context.requestId());
        // The list is flat, so the axis count tells a reader where the next channel begins. The
        // initial two channels give nine elements: name, type, 3, "X", "Y", "Z", then name, type,
        // 0.
        for (const CSimChannel& channel : state->m_channels) {
            piece.addChild<TOBJ_NAME>(channel.name);
            piece.addChild<TOBJ_STRING>(channel.type);
            piece.addChild<TOBJ_UINT16>(uint16_t(channel.axes.size()));
            for (const std::string& axis : channel.axes)
                piece.addChild<TOBJ_STRING>(axis);
        }
        return answer;
    });
    simulator.setCommandHandler("RequestTimedSignalStreamData", [state](const CCommandContext& context) {
        const std::string channelName = context.textArgument(0);
        const std::string specifier = context.textArgument(1);
        CSimChannel channel;
        int32_t id = 0;
        CDataState::ConnectionOpened opened;
        {
            // Everything the hook needs is copied in this block, since the channel list may be
            // replaced once the lock is released. The lock must be released before the hook runs:
            // the mutex is not recursive, and a hook that calls channels() or signalStreams()
            // would deadlock.
            Guard guard(state->m_mutex);
            const auto found = std::find_if(state->m_channels.begin(), state->m_channels.end(),
                                            [&](const CSimChannel& c) { return c.name == channelName; });
            if (found == state->m_channels.end() || state->m_refuseDataRequests
                || (!state->m_refusedChannel.empty() && state->m_refusedChannel == channelName))
                return CAnswer::nak(context.requestId());
            channel = *found;
            // Taken after the checks, so a refused request uses up no id: the first accepted one
            // gets 1, the next 2.
            id = state->m_nextConnectionId++;
            opened = state->m_connectionOpened;
        }
        // Streaming may start before the answer is out, as on a controller.
        if (opened)
            opened(id, channel, specifier);
        return numberAnswer(context.requestId(), id);
    });
    simulator.setCommandHandler("CancelTimedSignalStreamData", [state](const CCommandContext& context) {
        const auto* id = tagCast<TOBJ_INT32>(context.argument(0));
        CDataState::ConnectionCancelled cancelled;
        {
            Guard guard(state->m_mutex);
            cancelled = state->m_connectionCancelled;
        }
        // The hook is called without the lock, as when opening. No list of open connections is
        // kept here, so an id is passed on unchecked, and the hook has to cope with unknown or
        // repeated ones.
        if (id && cancelled)
            cancelled(id->value);
        // Echoes the id, or -1 when the request carried no INT32; a NAK is never sent here.
        return numberAnswer(context.requestId(), id ? id->value : -1);
    });
    return state;
}

} // namespace QorSim
