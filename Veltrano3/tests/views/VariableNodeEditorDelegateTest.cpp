// The inspector's value editors inside the program: each type gets its
// editor, an edit reaches the controller through one undo command, an editor
// closed without a change writes nothing. Runs in a child process.
#include "navigator/ModelRows.h"
#include "navigator/commands/support/CommandFixture.h"
#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"

#include "QorSim/NodeAttributeCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/views/EditNodeProperties.h"
#include "Veltrano3/views/HexEdit.h"
#include "Veltrano3/views/InspectorViewModel.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "Veltrano3/views/TextEditorDialog.h"
#include "Veltrano3/widgets/ExtendedComboBox.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"
#include "Veltrano3/widgets/Int64SpinBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>

using CommandTests::CCommandFixture;
using TLV_CAL_Tests::waitUntil;

namespace {

// The same id must name the attribute in the session's list and in each setStringAttribute() call,
// or the hint would belong to no announced attribute.
constexpr uint16_t kEditorHint = 5;

// Both scenarios start from this tree. The set usr.ed is added first because the variables below
// are added under it, and their values and limits are picked so that a careless conversion shows.
void prepareTree(QorSim::CNodeTree& tree)
{
    tree.add("usr", "ed", "VAR:SET");
    tree.add("usr.ed", "Lim", "VAR:INT32", QorSim::CSimValue::int32(5));
    tree.setRange("usr.ed.Lim", 0.0f, 100.0f);
    tree.add("usr.ed", "Rev", "VAR:INT32", QorSim::CSimValue::int32(5));
    // Minimum 100 and maximum 0 exclude each other, so no value lies between them. Inv below has
    // the same fault on purpose, for REAL32.
    tree.setRange("usr.ed.Rev", 100.0f, 0.0f);
    tree.add("usr.ed", "Big", "VAR:INT64", QorSim::CSimValue::int64(5000000000LL));
    // These limits lie outside the 64-bit integer range, which ends near 9.22e18, and the value
    // 5000000000 is already too large for 32 bits.
    tree.setRange("usr.ed.Big", -1.0e19f, 1.0e19f);
    tree.add("usr.ed", "R32", "VAR:REAL32", QorSim::CSimValue::real32(0.1f));
    tree.add("usr.ed", "Inv", "VAR:REAL32", QorSim::CSimValue::real32(1.0f));
    tree.setRange("usr.ed.Inv", 10.0f, 0.0f);
    // With six decimals this value reads 0.000000, so an editor that went through the value text
    // would write 0.
    tree.add("usr.ed", "Tiny", "VAR:REAL64", QorSim::CSimValue::real64(1e-7));
    tree.add("usr.ed", "Sel", "VAR:SELECT", QorSim::CSimValue::string("a"));
    tree.setSelectEntries("usr.ed.Sel", "a\rb\rc");
    tree.add("usr.ed", "Flag", "VAR:BOOLEAN", QorSim::CSimValue::boolean(true));
    tree.add("usr.ed", "Face", "VAR:STRING", QorSim::CSimValue::string("alpha"));
    // The names are unsorted and one starts with a capital, so the order in the font editor can
    // only come from sorting. Sorted by character code they give Zeta, alpha, beta.
    tree.addControllerFonts({"beta", "Zeta", "alpha"});
    tree.add("usr.ed", "Str", "VAR:STRING", QorSim::CSimValue::string("x"));
    tree.add("usr.ed", "Txt", "VAR:TEXT", QorSim::CSimValue::string("line"));
    tree.add("usr.ed", "Bytes", "VAR:BIN", QorSim::CSimValue::bin(std::vector<uint8_t>(128, 0x5a)));
    tree.add("usr.ed", "Col", "VAR:INT32", QorSim::CSimValue::int32(0xff00ff));
    tree.add("usr.ed", "Unit", "VAR:REAL64", QorSim::CSimValue::real64(2.0));
    tree.setUnit("usr.ed.Unit", "mm");
    // The spin box of the properties window cannot show this minimum exactly, which makes an
    // unwanted write of an untouched limit visible.
    tree.setRange("usr.ed.Unit", 1e-7f, 5.0f);
    tree.add("usr.ed", "Fixed", "VAR:REAL64", QorSim::CSimValue::real64(2.0));
    // The flag blocks changes. The inspector scenario expects no editor for this node, the
    // properties scenario a write that the controller refuses.
    tree.setFlags("usr.ed.Fixed", 0x2 | QorSim::CNodeTree::kNoModify);
}

// Colour and font variables are told by their editor hint.
void addEditorHints(TLV_CAL_Tests::CSimulatedController& sim)
{
    auto features = sim.commands.session->features();
    features.push_back({"Attributes", 1, 0});
    sim.commands.session->setFeatures(features);
    sim.commands.session->setAttributes({{kEditorHint, "EditorHint"}});
    sim.commands.session->setAttributeKind(kEditorHint, 1);
    auto attributes = QorSim::installNodeAttributeCommands(sim.simulator, sim.nodes);
    attributes->setStringAttribute("usr.ed.Col", kEditorHint, "RGBA");
    attributes->setStringAttribute("usr.ed.Face", kEditorHint, "Font");
}

// Drives the inspector by variable name and reads results from the nodes. It keeps references to
// the fixture and the view, so it must not be used after either is gone.
class CEditing
{
public:
    CEditing(CCommandFixture& fixture, CInspectorViewWidget& view)
        : m_fixture(fixture), m_view(view), m_model(*view.getModel()), m_tree(view.getTree())
    {
    }

    // Column 1 holds the value cell, the one that is edited. The index is looked up anew at each
    // call, since a plain QModelIndex may not be kept across model changes.
    QModelIndex value(const char* name) const
    {
        const QModelIndex row = childNamed(m_model, QModelIndex(), QString::fromLatin1(name));
        return m_model.index(row.row(), 1, row.parent());
    }

    // Returns the editor the view has made for the cell, or null if the cell cannot be edited.
    // Dialogs come back this way too, as the view knows them as the editor of that index.
    QWidget* open(const char* name)
    {
        const QModelIndex index = value(name);
        m_tree->setCurrentIndex(index);
        m_tree->edit(index);
        return m_tree->indexWidget(index);
    }

    // Polls the view, since an editor need not be gone by the time the key press returns. False
    // means that it was still there when the wait ran out.
    bool closed(const char* name) const
    {
        const QModelIndex index = value(name);
        return waitUntil([&] { return !m_tree->indexWidget(index); });
    }

    // Reads the node and not the cell. A name without a variable gives an empty text, so becomes()
    // fails for it whenever a non-empty text is expected.
    QString text(const char* name) const
    {
        auto* variable =
            qobject_cast<TLV_CAL::CVariableNode*>(m_fixture.node(QStringLiteral("usr.ed.") + QLatin1String(name)));
        return variable ? variable->getValueAsString() : QString();
    }

    // An edit travels to the simulated controller and back before the node changes, so the text is
    // awaited and not compared once.
    bool becomes(const char* name, const QString& expected) const
    {
        return waitUntil([&] { return text(name) == expected; });
    }

private:
    // None of these members is owned here; the tree view goes away together with m_view.
    CCommandFixture& m_fixture;
    CInspectorViewWidget& m_view;
    CInspectorViewModel& m_model;
    CExtendedTreeView* m_tree;
};

// Parses a new argument list into the options shared by the whole process. With false the list
// holds the program name alone, and the callers count on that to take the option back.
void setSupportOption(bool on)
{
    QString error;
    QStringList arguments{QStringLiteral("Veltrano")};
    if (on)
        arguments << QStringLiteral("--support");
    CVeltranoLifetimeManager::getCommandLineOptions()->parse(arguments, error);
}

} // namespace

STARTUP_SCENARIO(VariableEditorsInTheInspector)
{
    CCommandFixture fixture(prepareTree);
    ASSERT_TRUE(fixture.ready());
    addEditorHints(fixture.sim());
    fixture.sim().commands.session->setOperationPermissions(QorSim::CNodeTree::controllerPermissions());
    // Features, attributes and permissions are set above, before this reconnect, so that the
    // program meets them when it connects. Nodes are looked up only afterwards.
    ASSERT_TRUE(fixture.disconnectAndReconnect());
    // The number of commands on this stack is the measure for writes below: one edit must raise it
    // by exactly one, a cancelled or unchanged one not at all.
    QUndoStack* stack = fixture.stack();
    ASSERT_TRUE(stack);

    auto view = std::make_unique<CInspectorViewWidget>();
    view->setViewedNode(fixture.node(QStringLiteral("usr.ed")));
    view->show();
    // Qt gives the keyboard focus only to widgets in the active window, and the editors depend on
    // focus.
    QApplication::setActiveWindow(view.get());
    CEditing editing(fixture, *view);

    // Each type gets its editor; closing it without a change writes nothing,
    // also where the value text would read differently (six decimals, "true").
    struct EditorCase
    {
        const char* name;
        const char* editorClass;
    };
    const EditorCase editors[] = {{"Lim", "QSpinBox"},        {"Big", "CInt64SpinBox"}, {"R32", "QDoubleSpinBox"},
                                  {"Tiny", "QDoubleSpinBox"}, {"Flag", "CExtendedComboBox"}, {"Sel", "CExtendedComboBox"},
                                  {"Face", "CExtendedComboBox"}, {"Str", "QLineEdit"}};
    for (const EditorCase& c : editors) {
        QWidget* editor = editing.open(c.name);
        ASSERT_TRUE(editor) << c.name;
        // inherits() also accepts a class derived from the named one.
        EXPECT_TRUE(editor->inherits(c.editorClass)) << c.name << " " << editor->metaObject()->className();
        // This combo box opens its list when it first gets the focus. The list is closed so that
        // the keys that follow act on the combo box itself.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->hidePopup();
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(editing.closed(c.name)) << c.name;
    }
    // Checked once for all eight editors: a single needless write by one of them would leave a
    // command here.
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(editing.open("Fixed")) << "a read-only value gets no editor";

    // REAL editors keep the whole value; limits above each other leave the range open.
    auto* tiny = qobject_cast<QDoubleSpinBox*>(editing.open("Tiny"));
    ASSERT_TRUE(tiny);
    // QDoubleSpinBox rounds its value to its number of decimals. Equality with 1e-7 therefore
    // shows that the editor uses at least seven, and the text shows that it adds no trailing
    // zeros.
    EXPECT_EQ(tiny->value(), 1e-7);
    EXPECT_EQ(tiny->text(), QStringLiteral("0.0000001"));
    QTest::keyClick(tiny, Qt::Key_Escape);
    auto* inverted = qobject_cast<QDoubleSpinBox*>(editing.open("Inv"));
    ASSERT_TRUE(inverted);
    // Inv has minimum 10 and maximum 0. Handed to Qt as they are, they would leave 10 as the only
    // legal value; the editor must span the whole float range instead.
    EXPECT_EQ(inverted->maximum(), double(FLT_MAX));
    EXPECT_EQ(inverted->minimum(), -double(FLT_MAX));
    QTest::keyClick(inverted, Qt::Key_Escape);
    EXPECT_TRUE(editing.closed("Inv"));

    // Integers are bounded to valid limits only; INT64 keeps values beyond 32 bits.
    struct IntegerCase
    {
        const char* name;
        qlonglong typed;
        const char* written;
    };
    // Lim cuts 250 to its maximum 100. Rev has limits 100 to 0, which are ignored, so 250 stays.
    // Big has limits no 64-bit integer can hold, and its value must pass unchanged.
    for (const IntegerCase& c : {IntegerCase{"Lim", 250, "100"}, IntegerCase{"Rev", 250, "250"},
                                 IntegerCase{"Big", 6000000000LL, "6000000000"}}) {
        QWidget* editor = editing.open(c.name);
        ASSERT_TRUE(editor) << c.name;
        // The cast holds for the two 250 cases only. Big has to take the other branch, as
        // int(6000000000) would keep just the low 32 bits, 1705032704.
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(int(c.typed));
        else if (auto* spin64 = qobject_cast<CInt64SpinBox*>(editor))
            spin64->setValue(c.typed);
        // Counted after the new value is set and before Return, so the command must come from
        // closing the editor and not from changing the number.
        const int before = stack->count();
        QTest::keyClick(editor, Qt::Key_Return);
        // Waiting for the node first means that the count below is read after the controller's
        // answer, when a second command for the same edit would show too.
        EXPECT_TRUE(editing.becomes(c.name, QString::fromLatin1(c.written))) << c.name << " " << editing.text(c.name).toStdString();
        EXPECT_EQ(stack->count(), before + 1) << c.name;
    }

    // A REAL edit pushes one command; the cell follows the controller's report.
    auto* real = qobject_cast<QDoubleSpinBox*>(editing.open("R32"));
    ASSERT_TRUE(real);
    real->setValue(2.5);
    int before = stack->count();
    QTest::keyClick(real, Qt::Key_Return);
    EXPECT_TRUE(editing.becomes("R32", QStringLiteral("2.500000")));
    EXPECT_EQ(stack->count(), before + 1);

    // SELECT and BOOLEAN write as soon as an item is chosen; a font when the editor closes.
    struct ChoiceCase
    {
        const char* name;
        const char* opensWith;
        const char* written;
        bool writesAtOnce;
    };
    // One Key_Down goes to the next item: a to b, TRUE to FALSE, and alpha to beta in the sorted
    // list Zeta, alpha, beta.
    for (const ChoiceCase& c : {ChoiceCase{"Sel", "a", "b", true}, ChoiceCase{"Flag", "TRUE", "FALSE", true},
                                ChoiceCase{"Face", "alpha", "beta", false}}) {
        auto* combo = qobject_cast<QComboBox*>(editing.open(c.name));
        ASSERT_TRUE(combo) << c.name;
        combo->hidePopup();
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.opensWith)) << c.name;
        before = stack->count();
        QTest::keyClick(combo, Qt::Key_Down);
        if (!c.writesAtOnce) {
            // That nothing happens cannot be awaited, so a premature write gets a short time to
            // appear before the count is compared.
            QTest::qWait(50);
            EXPECT_EQ(stack->count(), before) << c.name;
            QTest::keyClick(combo, Qt::Key_Return);
        }
        // For Sel and Flag no Return was sent, so choosing the item must also have closed the
        // editor.
        EXPECT_TRUE(editing.closed(c.name)) << c.name;
        EXPECT_TRUE(editing.becomes(c.name, QString::fromLatin1(c.written)))
            << c.name << " " << editing.text(c.name).toStdString();
        EXPECT_EQ(stack->count(), before + 1) << c.name;
    }
    auto* fonts = qobject_cast<QComboBox*>(editing.open("Face"));
    ASSERT_TRUE(fonts);
    QStringList items;
    for (int i = 0; i < fonts->count(); ++i)
        items << fonts->itemText(i);
    QStringList sorted = fixture.controller()->getAllAvailableFonts();
    // QString's operator< compares character codes, so the capital Z (0x5A) sorts before the small
    // a (0x61).
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(items, sorted);
    EXPECT_LT(items.indexOf(QStringLiteral("Zeta")), items.indexOf(QStringLiteral("alpha"))) << "case-sensitive";
    QTest::keyClick(fonts, Qt::Key_Escape);
    EXPECT_TRUE(editing.closed("Face"));

    // TEXT: Ctrl+Return writes, Escape does not, a plain Return is a line break.
    for (bool confirm : {false, true}) {
        auto* dialog = qobject_cast<CTextEditorDialog*>(editing.open("Txt"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isWindow());
        auto* contents = dialog->findChild<QTextEdit*>(QStringLiteral("txt_Contents"));
        ASSERT_TRUE(contents);
        // With the cursor at the end, the typed text is added behind "line" and does not replace
        // or split it.
        contents->moveCursor(QTextCursor::End);
        QTest::keyClick(contents, Qt::Key_Return);
        QTest::keyClicks(contents, QStringLiteral("more"));
        EXPECT_EQ(dialog->getText(), QStringLiteral("line\nmore"));
        before = stack->count();
        QTest::keyClick(contents, confirm ? Qt::Key_Return : Qt::Key_Escape, confirm ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_TRUE(editing.closed("Txt"));
        if (confirm) {
            EXPECT_TRUE(editing.becomes("Txt", QStringLiteral("line\nmore")));
            EXPECT_EQ(stack->count(), before + 1);
        } else {
            QTest::qWait(100);
            EXPECT_EQ(stack->count(), before);
            EXPECT_EQ(editing.text("Txt"), QStringLiteral("line"));
        }
    }

    // A colour is chosen in a dialog; cancelling writes nothing.
    for (bool accept : {false, true}) {
        // Col is an INT32 like Lim, which gets a spin box. Only the "RGBA" hint set in
        // addEditorHints() makes this a colour dialog. Again the cancelled pass runs first, so
        // that both passes open with the original colour.
        auto* dialog = qobject_cast<QColorDialog*>(editing.open("Col"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentColor(), TLV_Common::CColorUtil::colorFromInt32(0xff00ff));
        EXPECT_TRUE(dialog->testOption(QColorDialog::ShowAlphaChannel));
        const QColor chosen(10, 20, 30, 40);
        dialog->setCurrentColor(chosen);
        before = stack->count();
        accept ? dialog->accept() : dialog->reject();
        EXPECT_TRUE(editing.closed("Col"));
        // The node text is the number in decimal: after a cancel it must still be 16711935, which
        // is 0xff00ff.
        const QString expected =
            accept ? QString::number(TLV_Common::CColorUtil::colorToInt32(chosen)) : QString::number(0xff00ff);
        EXPECT_TRUE(editing.becomes("Col", expected)) << editing.text("Col").toStdString();
        EXPECT_EQ(stack->count(), before + (accept ? 1 : 0));
    }

    // BIN: read-only unless the program runs with "support"; written when closed after a change.
    auto* bin = qobject_cast<TLV_CAL::CBinVariableNode*>(fixture.node(QStringLiteral("usr.ed.Bytes")));
    ASSERT_TRUE(bin);
    // Kept for both passes: the read-only pass must leave the node at this value, and the second
    // one must change it.
    const QByteArray original = bin->getValue();
    for (bool support : {false, true}) {
        // The option has to be set before open(), since that is where the editor is made.
        setSupportOption(support);
        auto* hex = qobject_cast<CHexEdit*>(editing.open("Bytes"));
        ASSERT_TRUE(hex);
        EXPECT_TRUE(hex->isWindow());
        EXPECT_GE(hex->minimumWidth(), 600);
        EXPECT_EQ(hex->isReadOnly(), !support);
        EXPECT_EQ(hex->data(), original);
        // Two hex digits make one byte. Each byte starts as 0x5a, so one overwritten with 0xff
        // differs wherever the cursor stands. The size check below shows that typing replaces
        // bytes and does not insert them.
        QTest::keyClicks(hex, QStringLiteral("ff"));
        EXPECT_EQ(hex->isModified(), support);
        before = stack->count();
        // The hex editor is a window of its own, and closing it is what hands a changed value on;
        // no key confirms it.
        hex->close();
        EXPECT_TRUE(editing.closed("Bytes"));
        if (support) {
            EXPECT_EQ(stack->count(), before + 1);
            EXPECT_TRUE(waitUntil([&] { return bin->getValue() != original; }));
            EXPECT_EQ(bin->getSize(), 128);
        } else {
            EXPECT_EQ(stack->count(), before);
        }
    }
    // The options belong to the process, not to the view, so the support mode is switched off
    // again.
    setSupportOption(false);
    // The view is destroyed while the fixture with the viewed node still exists. The editing
    // helper refers to the view and must not be used from here on.
    view.reset();
}

STARTUP_SCENARIO(NodePropertiesWindow)
{
    CCommandFixture fixture(prepareTree);
    ASSERT_TRUE(fixture.ready());
    // Only the controller knows what the permission word forbids.
    fixture.sim().writes->setPermissions(QorSim::CNodeTree::controllerPermissions());
    auto features = fixture.sim().commands.session->features();
    features.push_back({"NDSetSupportsMinMaxUnit", 1, 0});
    fixture.sim().commands.session->setFeatures(features);
    ASSERT_TRUE(fixture.disconnectAndReconnect());
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(fixture.node(QStringLiteral("usr.ed.Unit")));
    ASSERT_TRUE(variable);

    // The window deletes itself when it closes, so nobody else may delete it. The QPointer then
    // turns null, which is how the steps below see that it has closed.
    auto window = [&](TLV_CAL::CVariableNode* node) {
        auto* properties = new CEditNodeProperties();
        properties->setAttribute(Qt::WA_DeleteOnClose);
        properties->setNode(node);
        properties->show();
        return QPointer<CEditNodeProperties>(properties);
    };
    // Finds a box by its object name in the form. A name that is not there gives null, so these
    // names must match the form.
    auto spin = [](CEditNodeProperties* w, const char* name) {
        return w->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    };
    auto unit = [](CEditNodeProperties* w) { return w->findChild<QLineEdit*>(QStringLiteral("le_Unit")); };
    auto press = [](CEditNodeProperties* w, const char* button) {
        QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    };

    // The form shows the node; a unit changed only by blanks and untouched
    // limits write nothing, so a limit the spin box rounds (1e-7) survives.
    QPointer<CEditNodeProperties> properties = window(variable);
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("Edit node properties"));
    EXPECT_EQ(spin(properties, "sp_Max")->value(), 5.0);
    // This is the largest float written as a double: the boxes accept what a 32-bit float can
    // span.
    EXPECT_EQ(spin(properties, "sp_Max")->maximum(), 3.4028234663852886e38);
    EXPECT_EQ(unit(properties)->text(), QStringLiteral("mm"));
    unit(properties)->setText(QStringLiteral("  mm "));
    // The later frame counts start at this mark, and it is not moved again.
    fixture.mark();
    press(properties, "btn_Ok");
    EXPECT_TRUE(waitUntil([&] { return properties.isNull(); }));
    QTest::qWait(100);
    EXPECT_TRUE(fixture.framesSinceMark("ND_Set").empty());

    // A changed maximum and unit are written, the minimum keeps its exact value.
    properties = window(variable);
    spin(properties, "sp_Max")->setValue(7.5);
    unit(properties)->setText(QStringLiteral(" cm "));
    press(properties, "btn_Ok");
    EXPECT_TRUE(waitUntil([&] { return variable->getUnit() == QStringLiteral("cm"); }));
    EXPECT_TRUE(waitUntil([&] { return variable->getMaxValueAsString().toFloat() == 7.5f; }));
    EXPECT_EQ(variable->getMinValueAsString().toFloat(), 1e-7f);
    // Counted from the mark set before the first window, which sent nothing. The two changed
    // fields account for two requests; the untouched minimum adds none.
    EXPECT_EQ(fixture.framesSinceMark("ND_Set").size(), 2u);

    // A minimum above the maximum is refused and the window stays open; Cancel writes nothing.
    properties = window(variable);
    // The maximum is 7.5 from the step before, so 9 is too large a minimum.
    spin(properties, "sp_Min")->setValue(9.0);
    press(properties, "btn_Ok");
    EXPECT_FALSE(properties.isNull());
    ASSERT_TRUE(CToast::sharedToast());
    EXPECT_EQ(CToast::sharedToast()->message(), QStringLiteral("The minimum must not be greater than the maximum."));
    press(properties, "btn_Cancel");
    EXPECT_TRUE(waitUntil([&] { return properties.isNull(); }));

    // A limit the controller's floats cannot carry is written rounded, with a warning.
    properties = window(variable);
    // 16777217 is 2^24 + 1. A float has 24 significant bits, so the nearest value it can hold is
    // 16777216. The warning has to name the number that was typed.
    spin(properties, "sp_Max")->setValue(16777217.0);
    press(properties, "btn_Ok");
    auto* real = qobject_cast<TLV_CAL::CFloat64VariableNode*>(variable);
    ASSERT_TRUE(real);
    EXPECT_TRUE(waitUntil([&] { return real->getMax() == 16777216.0; }));
    EXPECT_TRUE(CToast::sharedToast()->message().contains(QStringLiteral("16777217")));

    // The controller refuses what the node's permission word forbids.
    auto* fixed = qobject_cast<TLV_CAL::CVariableNode*>(fixture.node(QStringLiteral("usr.ed.Fixed")));
    ASSERT_TRUE(fixed);
    // The spy has to exist before the write starts, or a quick answer would be missed.
    QSignalSpy finished(fixture.controller(), &TLV_CAL::CAbstractSystemController::operationFinished);
    // The permissions were set on the simulator's writing side only, so the write is sent and
    // refused there. The id tells its result apart from other operations that finish meanwhile:
    // argument 0 of the signal is the id, argument 1 the success.
    const uint id = fixed->setValueAsString(QStringLiteral("3"));
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitUntil([&] {
        for (const QList<QVariant>& call : finished)
            if (call.at(0).toUInt() == id)
                return true;
        return false;
    }));
    for (const QList<QVariant>& call : finished) {
        if (call.at(0).toUInt() == id) {
            EXPECT_FALSE(call.at(1).toBool());
        }
    }
}

// The text given to run() must equal the name in STARTUP_SCENARIO. The temporary home directory is
// removed when the test ends, and a failure prints the child's output.
TEST(VariableNodeEditorDelegateTest, EditorsWriteChangesOnlyAndWithinTheirRules)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("VariableEditorsInTheInspector", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(VariableNodeEditorDelegateTest, PropertiesWindowWritesChangedLimitsAndUnitOnly)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("NodePropertiesWindow", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
