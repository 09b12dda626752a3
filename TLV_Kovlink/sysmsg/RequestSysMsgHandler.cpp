/*
 * Rebuilds a controller's system message from the flat tag list of a request and reports it to the
 * message manager. decode steps over the command element and then takes one block after another,
 * with decodeBlock moving a shared cursor forward. The first block becomes the root and owns the
 * later ones as children. The tree is freed once the message manager has finished with it.
 */
#include "TLV_Kovlink/sysmsg/RequestSysMsgHandler.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include <algorithm>

namespace TLV_Kovlink {

namespace {

// Adds the parameter of one pair by the value's tag type; false for types
// that carry no parameter.
bool addParameter(CSystemMessage& message, const std::string& name, const TAGOBJECT* value)
{
    // The casts rely on type() naming the concrete class. Integers are widened to 64 bits by
    // signedness and REAL32 to double, which picks the addParameter overload explicitly.
    switch (value->type()) {
    case TAG_NAME: message.addParameter(name, static_cast<const TOBJ_NAME*>(value)->text()); return true;
    case TAG_STRING: message.addParameter(name, static_cast<const TOBJ_STRING*>(value)->text()); return true;
    case TAG_BOOLEAN: message.addParameter(name, static_cast<const TOBJ_BOOLEAN*>(value)->value); return true;
    case TAG_INT16: message.addParameter(name, int64_t(static_cast<const TOBJ_INT16*>(value)->value)); return true;
    case TAG_INT32: message.addParameter(name, int64_t(static_cast<const TOBJ_INT32*>(value)->value)); return true;
    case TAG_INT64: message.addParameter(name, int64_t(static_cast<const TOBJ_INT64*>(value)->value)); return true;
    case TAG_UINT16: message.addParameter(name, uint64_t(static_cast<const TOBJ_UINT16*>(value)->value)); return true;
    case TAG_UINT32: message.addParameter(name, uint64_t(static_cast<const TOBJ_UINT32*>(value)->value)); return true;
    case TAG_UINT64: message.addParameter(name, uint64_t(static_cast<const TOBJ_UINT64*>(value)->value)); return true;
    case TAG_REAL32: message.addParameter(name, double(static_cast<const TOBJ_REAL32*>(value)->value)); return true;
    case TAG_REAL64: message.addParameter(name, static_cast<const TOBJ_REAL64*>(value)->value); return true;
    default: return false;
    }
}

// Levels count from 0, the top of a tree; a lower one from the controller is
// taken as 0, so that the message still renders as a document of its own.
int32_t levelOf(const TOBJ_INT16& level)
{
    return std::max<int32_t>(level.value, 0);
}

// Decodes the block that starts at `cursor` and moves the cursor behind it;
// none when the block is incomplete.
std::unique_ptr<CSystemMessageBase> decodeBlock(const TAGOBJECT*& cursor, int32_t controllerHandle)
{
    // Both kinds of block open with a name and a level; the name decides which layout follows.
    const auto* name = tagCast<TOBJ_NAME>(cursor);
    if (!name)
        return nullptr;
    const auto* level = tagCast<TOBJ_INT16>(name->nextSibling());
    if (!level)
        return nullptr;
    if (name->text() == "FW_CONTEXT") {
        // The number and the name before the context text are checked for their type only, so that
        // the text is taken from its proper place. Their values are not used.
        const TAGOBJECT* unusedNumber = tagCast<TOBJ_INT16>(level->nextSibling());
        const TAGOBJECT* unusedName = unusedNumber ? tagCast<TOBJ_NAME>(unusedNumber->nextSibling()) : nullptr;
        const auto* contextName = unusedName ? tagCast<TOBJ_STRING>(unusedName->nextSibling()) : nullptr;
        if (!contextName)
            return nullptr;
        auto context = std::make_unique<CSystemMessageContext>(contextName->text(), controllerHandle);
        context->setLevel(levelOf(*level));
        // Reached only when the whole layout matched; a failed block leaves the cursor where it
        // was.
        cursor = contextName->nextSibling();
        return context;
    }
    const auto* count = tagCast<TOBJ_INT16>(level->nextSibling());
    if (!count)
        return nullptr;
    auto message = std::make_unique<CSystemMessage>(name->text(), controllerHandle);
    const TAGOBJECT* next = count->nextSibling();
    // Each pair takes two elements, so a count of 2 uses up to four. A count of zero or less gives
    // a message without parameters.
    for (int pair = 0; pair < count->value && next; ++pair) {
        const auto* parameterName = tagCast<TOBJ_NAME>(next);
        // A broken pair ends the list but keeps the message: with a count of 3 and a second pair
        // that does not start with a name, one parameter remains and the next block is tried from
        // that element.
        if (!parameterName || !parameterName->nextSibling())
            break;
        const TAGOBJECT* value = parameterName->nextSibling();
        // The result is ignored on purpose of position: a value of an unsupported type adds no
        // parameter, yet its pair is still stepped over so that the following pairs stay aligned.
        addParameter(*message, parameterName->text(), value);
        next = value->nextSibling();
    }
    message->setLevel(levelOf(*level));
    message->setCaller("HandleSysMsg");
    message->setFacility("Firmware");
    cursor = next;
    return message;
}

} // namespace

std::unique_ptr<CSystemMessageBase> CRequestSysMsgHandler::decode(const TAGOBJECT* request, int32_t controllerHandle)
{
    // A null request or one without children leaves the cursor null, and the result is then empty.
    const TAGOBJECT* command = request ? request->firstChild() : nullptr;
    const TAGOBJECT* cursor = command ? command->nextSibling() : nullptr;
    std::unique_ptr<CSystemMessageBase> root;
    while (cursor) {
        auto block = decodeBlock(cursor, controllerHandle);
        // The cursor does not move on a failed block, so going on would loop forever. Blocks
        // decoded before it are kept.
        if (!block)
            break;
        // Later blocks are all handed to the root itself, whatever their level.
        if (!root)
            root = std::move(block);
        else
            root->addChild(std::move(block));
    }
    return root;
}

void CRequestSysMsgHandler::handle()
{
    // Without a controller the message is still reported, under handle -1.
    const int32_t handle = getController() ? getController()->handle() : -1;
    // A request that yields no block is dropped. Otherwise root stays alive until addMessage
    // returns, when the callbacks have run.
    if (auto root = decode(getRequest(), handle))
        CMessageManager::instance().addMessage(*root);
}

} // namespace TLV_Kovlink
