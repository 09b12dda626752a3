#include "TLV_Kovlink/notifications/SessionHandlers.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/receive/RequestHandlerManager.h"
#include "TLV_Kovlink/requests/SessionRequests.h"

#include <memory>

namespace TLV_Kovlink {

void CFeatureListHandler::handle()
{
    CController* controller = getController();
    const auto* first = tagCast<TOBJ_INT32>(firstArgument());
    const auto* second = first ? tagCast<TOBJ_INT32>(first->nextSibling()) : nullptr;
    if (!second)
        return;
    for (const TAGOBJECT* item = second->nextSibling(); item;) {
        const auto* name = tagCast<TOBJ_NAME>(item);
        const auto* flags = name ? tagCast<TOBJ_INT32>(name->nextSibling()) : nullptr;
        const auto* version = flags ? tagCast<TOBJ_INT32>(flags->nextSibling()) : nullptr;
        if (!version)
            return;
        controller->addFeature(CFeatureRecord{name->text(), version->value, flags->value});
        item = version->nextSibling();
    }
    CLibraryRequestFeatureList answer;
    answer.setController(controller);
    answer.execute();
}

void CDebugLogHandler::handle()
{
    if (const auto* text = tagCast<TOBJ_STRING>(firstArgument()))
        CControllerCollection::instance().writeDebugLogLine(text->text().c_str());
}

void registerSessionHandlers(CRequestHandlerManager& manager, CController* controller)
{
    manager.registerHandler("FeatureList", std::make_unique<CFeatureListHandler>(controller));
    manager.registerHandler("DebugLog", std::make_unique<CDebugLogHandler>(controller));
}

} // namespace TLV_Kovlink
