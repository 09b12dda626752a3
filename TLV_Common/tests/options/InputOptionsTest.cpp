/*
 * Exercises mouse, keyboard and modifier-only bindings from creation through the INI file and back
 * to a comparison with real Qt mouse events. A set creates the options, reads stored numbers into
 * them and writes them out; Python's own INI parser then confirms the file without relying on the
 * code that wrote it. The fixture gives each test a temporary folder, so stored bindings do not
 * leak between tests.
 */
#include "TLV_Common/options/GenericInputOption.h"
#include "TLV_Common/options/GenericInputOptions.h"
#include "TLV_Common/options/KeyboardInputOption.h"
#include "TLV_Common/options/MouseInputOption.h"

#include "TestSupport/TemporaryFolder.h"
#include "util/Python3.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace TLV_Common;

namespace {

// How a view matches a trigger against an event: both exactly.
bool matches(const CMouseInputOption* trigger, const QMouseEvent& event)
{
    // The null check comes first, so a trigger that does not exist matches no event. Equality
    // rather than a mask test makes an extra held button or modifier a mismatch.
    return trigger && event.buttons() == trigger->buttons() && event.modifiers() == trigger->modifiers();
}

// The button that caused the press is fixed to the left one. It has no effect on the result,
// because matching looks only at the set of held buttons and the modifiers.
QMouseEvent pressWith(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, buttons, modifiers);
}

class InputOptionsTest : public ::testing::Test
{
protected:
    QString file(const char* name) const { return QString::fromStdString(m_Folder.file(name)); }
    TestSupport::TemporaryFolder m_Folder;
};

} // namespace

TEST_F(InputOptionsTest, FreshFileGetsButtonsAndModifiersOfEveryTrigger)
{
    const QString python = TestPython::findPython3();
    ASSERT_FALSE(python.isEmpty()) << "no python3 found (install python3, or set VELTRANO_PYTHON3)";
    const QString path = file("input.ini");
    {
        // This scope destroys the option set before Python opens the file, so the check sees only
        // what reached the disk.
        CGenericInputOptions options(path);
        CMouseInputOption* pan =
            options.createMouseInputOption("3DNavigation", "TriggerPan", Qt::MiddleButton, Qt::NoModifier);
        options.createKeyboardInputOption("Editor", "Delete", Qt::Key_Delete, Qt::ControlModifier);
        options.createGenericInputOption("Editor", "Extend", Qt::ShiftModifier);
        options.readSettings();
        // Reading an absent file keeps the defaults and clears the dirty flag, yet the write that
        // follows must still store every entry.
        EXPECT_TRUE(pan->hasDefaultValue());
        EXPECT_FALSE(options.isDirty());
        options.writeSettings();
    }
    // Interpolation is off so that a percent sign stays plain text, and optionxform is replaced
    // because the parser would otherwise turn all keys to lower case.
    const TestPython::Result result = TestPython::runScript(python, QStringLiteral(R"(
import configparser, json, sys
parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
parser.read(sys.argv[1], encoding='utf-8')
print(json.dumps({s: dict(parser[s]) for s in parser.sections()}))
)"), {path});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QJsonObject ini = QJsonDocument::fromJson(result.output.toUtf8()).object();
    const QJsonObject navigation = ini.value("3DNavigation").toObject();
    // QSettings turns the slash inside a key into a backslash, so one trigger takes two entries
    // below its name. The numbers are Qt's enum values in decimal: the middle button is 4, and
    // control is 0x04000000, or 67108864.
    EXPECT_EQ(navigation.value("TriggerPan\\buttons").toString(), "4");
    EXPECT_EQ(navigation.value("TriggerPan\\modifiers").toString(), "0");
    EXPECT_EQ(navigation.size(), 2);
    const QJsonObject editor = ini.value("Editor").toObject();
    EXPECT_EQ(editor.value("Delete\\key").toString(), QString::number(Qt::Key_Delete));
    EXPECT_EQ(editor.value("Delete\\modifiers").toString(), "67108864");
    EXPECT_EQ(editor.value("Extend\\modifiers").toString(), "33554432");
}

TEST_F(InputOptionsTest, StoredBindingsMatchEventsExactly)
{
    // The value 3 is left (1) plus right (2). TriggerRotate has no buttons entry on purpose, to
    // show that each half of a binding falls back to its default separately.
    ASSERT_TRUE(TestSupport::writeFile(m_Folder.file("bound.ini"),
                                       "[3DNavigation]\n"
                                       "TriggerPan\\buttons=3\n"
                                       "TriggerPan\\modifiers=0\n"
                                       "TriggerRotate\\modifiers=67108864\n"
                                       "Broken\\buttons=abc\n"
                                       "Broken\\modifiers=abc\n"));
    CGenericInputOptions options(file("bound.ini"));
    CMouseInputOption* pan =
        options.createMouseInputOption("3DNavigation", "TriggerPan", Qt::MiddleButton, Qt::NoModifier);
    // A second option for the same entry has other defaults, so equal results below can come only
    // from the stored values.
    CMouseInputOption* samePan =
        options.createMouseInputOption("3DNavigation", "TriggerPan", Qt::RightButton, Qt::AltModifier);
    CMouseInputOption* rotate =
        options.createMouseInputOption("3DNavigation", "TriggerRotate", Qt::RightButton, Qt::NoModifier);
    CMouseInputOption* broken =
        options.createMouseInputOption("3DNavigation", "Broken", Qt::LeftButton, Qt::ShiftModifier);
    options.readSettings();

    EXPECT_TRUE(matches(pan, pressWith(Qt::LeftButton | Qt::RightButton, Qt::NoModifier)));
    EXPECT_FALSE(matches(pan, pressWith(Qt::LeftButton, Qt::NoModifier)));
    EXPECT_FALSE(matches(pan, pressWith(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, Qt::NoModifier)));
    EXPECT_FALSE(pan->hasDefaultValue());
    EXPECT_EQ(samePan->buttons(), pan->buttons());
    EXPECT_EQ(samePan->modifiers(), pan->modifiers());

    EXPECT_EQ(rotate->buttons(), Qt::RightButton) << "missing entry keeps the default";
    EXPECT_TRUE(matches(rotate, pressWith(Qt::RightButton, Qt::ControlModifier)));
    EXPECT_FALSE(matches(rotate, pressWith(Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier)));
    EXPECT_FALSE(matches(nullptr, pressWith(Qt::RightButton, Qt::ControlModifier)));

    // An entry that exists but does not parse beats the default: the left button and shift are
    // replaced by nothing at all, unlike the missing entry above.
    EXPECT_EQ(broken->buttons(), Qt::NoButton) << "text that is not a number reads as 0";
    EXPECT_EQ(broken->modifiers(), Qt::NoModifier);
    EXPECT_EQ(options.findOption("3DNavigation/TriggerRotate"), rotate);
    EXPECT_FALSE(options.isDirty());
}

TEST_F(InputOptionsTest, DirectlyMadeTriggerWorksWithItsDefaults)
{
    // Made without a set or a file, the trigger can be used at once; it counts as dirty because it
    // was neither read nor written.
    CMouseInputOption alternative("3DNavigation", "TriggerPanAlternative", Qt::LeftButton | Qt::RightButton,
                                  Qt::NoModifier);
    EXPECT_TRUE(matches(&alternative, pressWith(Qt::LeftButton | Qt::RightButton, Qt::NoModifier)));
    EXPECT_TRUE(alternative.hasDefaultValue());
    EXPECT_TRUE(alternative.isDirty());
}
