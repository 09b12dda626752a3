/*
 * Turns the arguments of a signal-stream data request into a record and passes it to the
 * controller's signal-stream manager. The handler picks the time stamp form from a controller
 * feature, the decoder walks the sibling list in its fixed order, and only a completely decoded
 * record is delivered. The payload stays in the tag tree, so the record must not outlive that
 * tree.
 */
#include "TLV_Kovlink/streams/TssDataHandler.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"

namespace TLV_Kovlink {

bool decodeTssData(const TAGOBJECT* firstArgument, bool integerTimeStamps, TLV_TSS_DATA& record)
{
    record = TLV_TSS_DATA{};
    // Each result guards the next step, so a null anywhere runs through to the end and testing
    // flags alone covers all four elements.
    const auto* connectionId = tagCast<TOBJ_INT32>(firstArgument);
    const auto* blockNumber = connectionId ? tagCast<TOBJ_INT32>(connectionId->nextSibling()) : nullptr;
    const auto* totalBlockCount = blockNumber ? tagCast<TOBJ_INT32>(blockNumber->nextSibling()) : nullptr;
    const auto* flags = totalBlockCount ? tagCast<TOBJ_INT16>(totalBlockCount->nextSibling()) : nullptr;
    if (!flags)
        return false;
    const TAGOBJECT* next = nullptr;
    if (integerTimeStamps) {
        const auto* start = tagCast<TOBJ_UINT64>(flags->nextSibling());
        const auto* end = start ? tagCast<TOBJ_UINT64>(start->nextSibling()) : nullptr;
        if (!end)
            return false;
        record.startTimeStampInt = start->value;
        record.endTimeStampInt = end->value;
        next = end->nextSibling();
    } else {
        const auto* start = tagCast<TOBJ_REAL64>(flags->nextSibling());
        const auto* end = start ? tagCast<TOBJ_REAL64>(start->nextSibling()) : nullptr;
        if (!end)
            return false;
        record.startTimeStamp = start->value;
        record.endTimeStamp = end->value;
        next = end->nextSibling();
    }
    const auto* samplesPerSec = tagCast<TOBJ_INT32>(next);
    const auto* payload = samplesPerSec ? tagCast<TOBJ_BIN>(samplesPerSec->nextSibling()) : nullptr;
    if (!payload)
        return false;
    record.connectionId = connectionId->value;
    record.blockNumber = blockNumber->value;
    record.totalBlockCount = totalBlockCount->value;
    // Only bit 0 of the flags counts here: flags 3 gives 1, flags 2 gives 0.
    record.aborted = flags->value & 1;
    record.hasIntegerTimeStamps = integerTimeStamps ? 1 : 0;
    record.samplesPerSec = samplesPerSec->value;
    // The words are already in host order; an odd payload leaves out the pad byte.
    const uint64_t byteCount = 2 * uint64_t(payload->wordCount());
    // Three words with the odd mark give 6 - 1 = 5 bytes. The test for zero keeps an empty payload
    // at 0, as the unsigned subtraction would otherwise wrap.
    record.dataSize = int32_t(byteCount == 0 ? 0 : byteCount - (payload->isOdd() ? 1 : 0));
    record.data = payload->data();
    return true;
}

void CRequestTssDataHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    // The two time stamp forms use different tag types, so a wrong choice here would make the
    // decoder reject the block.
    const bool integerTimeStamps = controller->findFeature("TimedSignalStreamIntegerTimestamp").has_value();
    TLV_TSS_DATA record;
    if (decodeTssData(firstArgument(), integerTimeStamps, record))
        controller->signalStreams().deliverData(record);
}

} // namespace TLV_Kovlink
