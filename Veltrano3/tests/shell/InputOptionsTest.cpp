#include "Veltrano3/shell/InputOptions.h"

#include "TLV_Common/options/GenericInputOption.h"
#include "TLV_Common/options/MouseInputOption.h"

#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reaches the matching helper with a binding that does not exist.
class InputOptionsWithoutBinding : public CInputOptions
{
public:
    using CInputOptions::CInputOptions;
    bool matchesMissingBinding(const QMouseEvent* event) const { return matches(nullptr, event); }
};

class InputOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }
    QString file() const { return m_Folder.filePath("InputOptions.ini"); }
    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(InputOptionsTest, FreshFileReadsBackAsDefaults)
{
    {
        CInputOptions options(file());
        options.readSettings();
        EXPECT_TRUE(options.isDefault());
        options.writeSettings();
    }
    CInputOptions options(file());
    options.readSettings();
    EXPECT_TRUE(options.isDefault());
    EXPECT_EQ(options.getTriggerEditMode()->buttons(), Qt::LeftButton);
    EXPECT_EQ(options.getTriggerEditMode()->modifiers(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(options.getPerform2DOperationStepwise()->modifiers(), Qt::ControlModifier);
    EXPECT_EQ(options.getPerform2DOperationOnSingleAxis()->modifiers(), Qt::ControlModifier);
    EXPECT_EQ(options.getSkipFollowingNewNodes()->modifiers(), Qt::AltModifier);
}

TEST_F(InputOptionsTest, ChangingOnlyTheLastBindingIsNotDefault)
{
    {
        QSettings settings(file(), QSettings::IniFormat);
        settings.setValue("Navigator/SkipFollowingNewNodes/modifiers", int(Qt::ShiftModifier));
    }
    CInputOptions options(file());
    options.readSettings();
    EXPECT_EQ(options.getSkipFollowingNewNodes()->modifiers(), Qt::ShiftModifier);
    EXPECT_FALSE(options.isDefault());
}

TEST_F(InputOptionsTest, MouseEventsMatchBindingsExactly)
{
    InputOptionsWithoutBinding options(file());
    using Test = std::function<bool(const CInputOptions&, const QMouseEvent*)>;
    struct Case
    {
        const char* what;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        Test test;
        bool expected;
    };
    const Test select = [](const CInputOptions& o, const QMouseEvent* e) { return o.isTriggerSelect(e); };
    const Test extendSelection = [](const CInputOptions& o, const QMouseEvent* e) {
        return o.isTriggerExtendSelection(e);
    };
    const Test extendFrame = [](const CInputOptions& o, const QMouseEvent* e) {
        return o.isTriggerExtendSelectionFrame(e);
    };
    const Test editMode = [](const CInputOptions& o, const QMouseEvent* e) { return o.isTriggerEditMode(e); };
    const Test nextAtSamePos = [](const CInputOptions& o, const QMouseEvent* e) {
        return o.isTriggerSelectNextAtSamePos(e);
    };
    const Test everyTest = [](const CInputOptions& o, const QMouseEvent* e) {
        return o.isTriggerSelectionFrame(e) || o.isTriggerExtendSelectionFrame(e)
            || o.isTriggerToggleSelectionFrame(e) || o.isTriggerSelect(e) || o.isTriggerSelectNextAtSamePos(e)
            || o.isTriggerExtendSelection(e) || o.isTriggerToggleSelection(e) || o.isTriggerDeselectAll(e)
            || o.isTriggerEditMode(e);
    };
    const Case cases[] = {
        {"left held selects", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, select, true},
        {"left and right held do not select", QEvent::MouseButtonPress, Qt::RightButton,
         Qt::LeftButton | Qt::RightButton, Qt::NoModifier, select, false},
        {"release of left with nothing held matches nothing", QEvent::MouseButtonRelease, Qt::LeftButton,
         Qt::NoButton, Qt::NoModifier, everyTest, false},
        {"left with shift extends the selection", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
         Qt::ShiftModifier, extendSelection, true},
        {"left with shift extends the selection frame", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
         Qt::ShiftModifier, extendFrame, true},
        {"left with shift does not select", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
         Qt::ShiftModifier, select, false},
        {"left with ctrl, alt and shift is not the edit mode", QEvent::MouseButtonPress, Qt::LeftButton,
         Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, editMode, false},
        {"left with ctrl and alt is the edit mode", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
         Qt::ControlModifier | Qt::AltModifier, editMode, true},
        {"left with alt selects the next at the same place", QEvent::MouseButtonPress, Qt::LeftButton,
         Qt::LeftButton, Qt::AltModifier, nextAtSamePos, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const QMouseEvent event(testCase.type, QPointF(3, 4), testCase.button, testCase.held, testCase.modifiers);
        EXPECT_EQ(testCase.test(options, &event), testCase.expected);
    }

    EXPECT_FALSE(options.isTriggerSelect(nullptr));
    EXPECT_FALSE(options.isTriggerEditMode(nullptr));
    const QMouseEvent left(QEvent::MouseButtonPress, QPointF(3, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(options.matchesMissingBinding(&left));

    EXPECT_TRUE(options.isTriggerContextMenu(Qt::RightButton, Qt::NoModifier));
    EXPECT_FALSE(options.isTriggerContextMenu(Qt::RightButton, Qt::ControlModifier));
    EXPECT_TRUE(options.isTriggerToggleSelectionFrame(Qt::LeftButton, Qt::ControlModifier));
    EXPECT_FALSE(options.isTriggerSelectionFrame(Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier));
}
