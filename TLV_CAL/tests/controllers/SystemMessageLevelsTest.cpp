// A controller's system message reaches the program's message list as the
// controller's message whatever the levels it carries: the top one need not
// be 0, and a message may sit more than one level below its context.
#include "support/ControllerFixture.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/WaitBounds.h"

#include <QSignalSpy>

#include <memory>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;
using namespace TLV_Common;

namespace {

class SystemMessageLevelsTest : public CControllerTest
{
};

TEST_F(SystemMessageLevelsTest, MessagesOfAnyLevelsBecomeTheControllersMessage)
{
    struct Case {
        const char* what;
        int16_t contextLevel; // -1: no context
        int16_t messageLevel;
    };
    const Case cases[] = {
        {"a message at level 1", -1, 1},
        {"a context at level 2", 2, 3},
        {"a message two levels below its context", 0, 2},
    };
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(connectThreaded(controller));
    CMessageFactory factory(nullptr);
    QObject sender;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy relayed(list.get(), &CSystemControllerList::newXMLMessage);
        auto request = QorSim::CSimulator::makeRequest("SysMsg");
        if (c.contextLevel >= 0) {
            request->addChild<TLV_Kovlink::TOBJ_NAME>("FW_CONTEXT");
            request->addChild<TLV_Kovlink::TOBJ_INT16>(c.contextLevel);
            request->addChild<TLV_Kovlink::TOBJ_INT16>(0);
            request->addChild<TLV_Kovlink::TOBJ_NAME>("unused");
            request->addChild<TLV_Kovlink::TOBJ_STRING>("Job 1");
        }
        request->addChild<TLV_Kovlink::TOBJ_NAME>("QSM_Error");
        request->addChild<TLV_Kovlink::TOBJ_INT16>(c.messageLevel);
        request->addChild<TLV_Kovlink::TOBJ_INT16>(1);
        request->addChild<TLV_Kovlink::TOBJ_NAME>("Text");
        request->addChild<TLV_Kovlink::TOBJ_STRING>("Laser off");
        sim.simulator.sendRequest(*request);
        ASSERT_TRUE(relayed.wait(TestSupport::WaitBoundMs));
        const QString xml = relayed.at(0).at(1).toString();
        ASSERT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SYSMESSAGE ")) << xml.toStdString();

        std::unique_ptr<CAbstractMessage> message(factory.createNamedMessage(&sender, "Controller", xml));
        ASSERT_TRUE(message) << xml.toStdString();
        const CAbstractMessage* shown = message.get();
        if (c.contextLevel >= 0) {
            auto* context = qobject_cast<CMessageContext*>(message.get());
            ASSERT_TRUE(context);
            EXPECT_EQ(context->getContextName(), "Job 1");
            const auto children = context->findChildren<CAbstractMessage*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_EQ(children.size(), 1);
            shown = children.front();
        }
        EXPECT_EQ(shown->getSymbolicName(), "QSM_Error");
    }
}

} // namespace
