/*
 * Builds the numeric form over the simulator's node tree and gives the tests their connect,
 * disconnect and send steps. A send first stores the value in the tree and then notifies, so both
 * agree when the widgets react.
 */
#include "NumericWidgetFixture.h"

#include "TLV_Kovlink/codec/TagTypes.h"

namespace ClassicTesting {

NumericWidgetTest::NumericWidgetTest()
{
    nodes->tree().loadNumericWidgetFixture();
    num.setupUi(&numericRoot);
    // Has to follow setupUi(), which creates the widgets searched for here. The errors are kept
    // with their sender, so a test can ask for those of one widget.
    for (QorNodeConsumerBase* widget : numericRoot.findChildren<QorNodeConsumerBase*>()) {
        QObject::connect(widget, &QorNodeConsumerBase::report_error, &numericRoot,
                         [this](QObject* sender, QString text) { errors << qMakePair(sender, text); });
    }
}

void NumericWidgetTest::TearDown()
{
    // A handle of -1 means the frame is not connected, as after a test that disconnected itself.
    if (num.frame->getControllerHandle() != -1)
        disconnectNumeric();
    ClassicWidgetTest::TearDown();
}

void NumericWidgetTest::connectNumeric()
{
    num.frame->connectExternalController(ctrl);
    settle(100);
}

void NumericWidgetTest::disconnectNumeric()
{
    num.frame->disconnectExternalController(ctrl);
    settle(50);
}

void NumericWidgetTest::sendReal(const std::string& path, double value)
{
    nodes->tree().setValue(path, QorSim::CSimValue::real64(value));
    nodes->notifyModifiedById(nodes->tree().idOf(path), std::make_unique<TLV_Kovlink::TOBJ_REAL64>(value));
}

void NumericWidgetTest::sendInt(const std::string& path, int64_t value)
{
    std::string type;
    QorSim::CSimValue current;
    nodes->tree().nodeInfo(path, type, current);
    if (type == "VAR:INT64") {
        nodes->tree().setValue(path, QorSim::CSimValue::int64(value));
        nodes->notifyModifiedById(nodes->tree().idOf(path), std::make_unique<TLV_Kovlink::TOBJ_INT64>(value));
    } else {
        // Values must fit 32 bits here: 5000000000 would be cut to 705032704.
        nodes->tree().setValue(path, QorSim::CSimValue::int32(int32_t(value)));
        nodes->notifyModifiedById(nodes->tree().idOf(path),
                                  std::make_unique<TLV_Kovlink::TOBJ_INT32>(int32_t(value)));
    }
}

} // namespace ClassicTesting
