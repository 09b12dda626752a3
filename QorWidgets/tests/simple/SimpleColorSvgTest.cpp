/*
 * Checks the colour button and the SVG view against a node of the simulated controller, both by
 * their properties and by grabbed pixels. Node values are set before bound() creates and connects
 * the widget, so the first display already uses them. Later changes come from the controller or
 * from a colour dialog answered in code, and each is awaited before the next step. Write counts
 * and the undo stack tell an operator's change from a mere display update.
 */
#include "BoundWidgetFixture.h"

#include "QorWidgets/simple/QorSimpleColorSelectButton.h"
#include "QorWidgets/simple/QorSimpleSvgWidget.h"

#include "TestSupport/ModalAnswer.h"

#include <QColorDialog>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace FrameProxyTesting;
using TestSupport::ModalAnswer;

namespace {

class SimpleColorButtonTest : public BoundWidgetTest
{
protected:
    // Answers the colour dialog of the next click; records its initial colour.
    void clickAndPick(QorSimpleColorSelectButton* button, QColor pick, bool accept = true)
    {
        // Installed before the click, because the modal dialog has to be answered while the click
        // is still being handled. Returning false tells that the widget offered is not the colour
        // dialog.
        ModalAnswer answer([&](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            // Read before the pick replaces it.
            dialogColor = dialog->currentColor();
            if (accept) {
                dialog->setCurrentColor(pick);
                dialog->accept();
            } else {
                dialog->reject();
            }
            return true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(answer.wasAnswered());
    }
    QColor dialogColor;
};

TEST_F(SimpleColorButtonTest, ShowsPicksUndoesAndIgnoresTheEcho)
{
    // Colours use all 32 bits.
    nodes->tree().setRange("usr.vars.Int32", -2.2e9f, 2.2e9f);
    nodes->notifyFields("usr.vars.Int32", 0x2000 | 0x1 | 0x80 | 0x100);
    settle();
    // The node packs red, green, blue and alpha from the top byte down. 35839 is 0x00008BFF: blue
    // 0x8B = 139, alpha 255.
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(35839));
    auto* button = bound<QorSimpleColorSelectButton>("usr.vars.Int32");
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(button->getColor(), QColor(0, 0, 139));
    EXPECT_EQ(button->toolTip(), "usr.vars.Int32");
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(0x00FF00FF));
    ASSERT_TRUE(waitFor([&]() { return button->getColor() == QColor(0, 255, 0); }));
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(35839));
    ASSERT_TRUE(waitFor([&]() { return button->getColor() == QColor(0, 0, 139); }));
    // Values from the controller are only displayed and leave no undo command.
    EXPECT_EQ(host.stack.count(), 0);

    button->resize(60, 30);
    // The middle of the 60 x 30 button, to prove that the colour is painted and not just stored.
    EXPECT_EQ(QColor(grabOf(button).pixel(30, 15)), QColor(0, 0, 139));

    clickAndPick(button, QColor(255, 0, 0));
    EXPECT_EQ(dialogColor, QColor(0, 0, 139));
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "Valuechange of usr.vars.Int32");
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    // Opaque red is 0xFF0000FF, which reads as -16776961 in a signed 32-bit integer.
    EXPECT_TRUE(has(lastSet(), "INT32 -16776961"));

    // The controller's echo shows but is not written back.
    controllerSets("usr.vars.Int32", QorSim::CSimValue::int32(-16776961));
    settle();
    EXPECT_EQ(button->getColor(), QColor(255, 0, 0));
    EXPECT_EQ(sets(), 1u);
    EXPECT_EQ(host.stack.count(), 1);

    host.stack.undo();
    ASSERT_TRUE(waitFor([&]() { return sets() == 2; }));
    // Undo sends the value from before the pick, again as a write of its own.
    EXPECT_TRUE(has(lastSet(), "INT32 35839"));

    // Cancel writes nothing.
    clickAndPick(button, QColor(0, 255, 0), false);
    settle();
    EXPECT_EQ(sets(), 2u);
    EXPECT_EQ(host.stack.count(), 1);

    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return !button->isEnabled(); }));
    // The tool tip keeps the path after the disconnect; only the enabled state changes.
    EXPECT_EQ(button->toolTip(), "usr.vars.Int32");
}

TEST_F(SimpleColorButtonTest, ReadOnlyOrNoModifyDisablesAtTheNextFlags)
{
    auto* button = bound<QorSimpleColorSelectButton>("usr.vars.Int32");
    ASSERT_TRUE(button->isEnabled());
    button->set_read_only(true);
    settle();
    // The new read-only setting has no effect by itself; the button is re-evaluated when flags
    // arrive, so it is still enabled here.
    EXPECT_TRUE(button->isEnabled());
    nodes->notifyFlags("usr.vars.Int32", 0x2 | 0x200);
    ASSERT_TRUE(waitFor([&]() { return !button->isEnabled(); }));

    button->set_read_only(false);
    nodes->notifyFlags("usr.vars.Int32", 0x2);
    ASSERT_TRUE(waitFor([&]() { return button->isEnabled(); }));
    // Read-only is off again, so this time the added flag bit alone disables the button.
    nodes->notifyFlags("usr.vars.Int32", 0x2 | 0x1000);
    ASSERT_TRUE(waitFor([&]() { return !button->isEnabled(); }));

    // A node of another type is refused.
    auto* wrong = bound<QorSimpleColorSelectButton>("usr.vars.String");
    EXPECT_FALSE(wrong->isEnabled());
    EXPECT_TRUE(wrong->toolTip().isEmpty());
}

class SimpleSvgWidgetTest : public BoundWidgetTest
{
protected:
    // The sampled point is the middle only at a widget size of about 120 x 120, so tests resize
    // the view first.
    QColor centre(QorSimpleSvgWidget* widget) { return QColor(grabOf(widget->viewport()).pixel(60, 60)); }
};

TEST_F(SimpleSvgWidgetTest, ShowsTheNodesSvgFittedAndEmptiesOnDisconnect)
{
    controllerSets("usr.vars.String",
                   QorSim::CSimValue::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                             "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>"));
    auto* widget = bound<QorSimpleSvgWidget>("usr.vars.String");
    proxy.show();
    widget->resize(120, 120);
    ASSERT_TRUE(waitFor([&]() { return centre(widget) == QColor(0, 255, 0); }));
    ASSERT_NE(widget->item(), nullptr);
    EXPECT_EQ(widget->toolTip(), "usr.vars.String");
    // Fitted: the 10-unit square covers the view's middle and its edges.
    const QImage image = grabOf(widget->viewport());
    // Unscaled, the square would cover 10 pixels; filling the view takes a scale of about 12.
    // Points 8 pixels inside opposite corners therefore fail if the picture is not fitted.
    for (QPoint at : {QPoint(60, 60), QPoint(8, 8), QPoint(image.width() - 8, image.height() - 8)})
        EXPECT_EQ(QColor(image.pixel(at)), QColor(0, 255, 0)) << at.x() << "," << at.y();

    controllerSets("usr.vars.String", QorSim::CSimValue::string(""));
    // An empty text removes the item altogether, so callers of item() must expect null.
    ASSERT_TRUE(waitFor([&]() { return widget->item() == nullptr; }));
    EXPECT_NE(centre(widget), QColor(0, 255, 0));

    controllerSets("usr.vars.String", QorSim::CSimValue::string("this is no svg <at all"));
    settle();
    // Malformed text may leave no item or one without extent; either way there is nothing to draw.
    EXPECT_TRUE(widget->item() == nullptr || widget->item()->boundingRect().isEmpty());

    // A valid picture must still load after the malformed one; blue tells it from the green one
    // shown earlier.
    controllerSets("usr.vars.String",
                   QorSim::CSimValue::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                             "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>"));
    ASSERT_TRUE(waitFor([&]() { return centre(widget) == QColor(0, 0, 255); }));
    proxy.disconnectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return widget->item() == nullptr; }));
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_NE(centre(widget), QColor(0, 0, 255));
}

} // namespace
