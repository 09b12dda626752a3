/*
 * Drives the whole table editor through its named child widgets, bound to a proxy and a test
 * controller. A typical test calls editorOn(), edits the model or clicks a button, and then checks
 * the model, the arguments of the ND_Set calls or the texts of modal windows. Because a modal
 * window blocks the click that opens it, a ModalAnswerer has to be alive before that click.
 * Effects that reach the controller arrive later and are awaited with waitFor(), whereas the
 * absence of an effect is checked after a fixed settling time.
 */
#include "QorWidgets/lut/QorLutEditor.h"
#include "QorWidgets/lut/LutEditorGraphics.h"

#include "simple/BoundWidgetFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace FrameProxyTesting;

namespace {

// Answers every modal window as it shows, and keeps their texts.
class ModalAnswerer : public QObject
{
public:
    // Polls with a timer, because the test's own code is stuck inside click() while a modal window
    // runs its nested event loop. Timers still fire in that loop, so `answer` can close the window
    // and let click() return.
    explicit ModalAnswerer(std::function<void(QWidget*)> answer)
        : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window may stay the active modal one for several ticks; the comparison makes sure
            // it is answered and recorded once.
            if (!modal || modal == m_last)
                return;
            // Set before answering, since the answer may itself run events and let the timer fire
            // again.
            m_last = modal;
            // Message boxes are kept as "title|text", other windows by class name, so a file
            // dialog appears as "QFileDialog".
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts << box->windowTitle() + "|" + box->text();
            else
                texts << modal->metaObject()->className();
            m_answer(modal);
        });
        m_timer.start(5);
    }
    // For clicks that open message boxes and nothing else: the cast is not checked, and the box
    // has to offer the button `which`.
    static std::function<void(QWidget*)> button(QMessageBox::StandardButton which)
    {
        return [which](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(which)->click(); };
    }
    // File dialogs get `path`, message boxes OK.
    static std::function<void(QWidget*)> file(const QString& path)
    {
        return [path](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(path);
                // QFileDialog makes done() protected, so it is called through QDialog; being
                // virtual, it still runs the dialog's own version. Going past accept() also skips
                // the dialog's check that the file exists, so a missing path reaches the editor's
                // own error handling.
                static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->button(QMessageBox::Ok)->click();
            }
        };
    }
    QStringList texts;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
    // A QPointer turns null when its window is destroyed, so a later window that happens to get
    // the same address is still answered.
    QPointer<QWidget> m_last;
};

class LutEditorTest : public BoundWidgetTest
{
protected:
    void SetUp() override
    {
        // The nodes have to be in the tree before the base class sets up the rest.
        nodes->tree().loadLutFixture();
        BoundWidgetTest::SetUp();
    }

    // Creates the editor and binds it to `node`. The parent owns the editor, so `editor` is just a
    // plain pointer to it. A test passes its own parent when the place in the widget tree matters,
    // as for tab titles.
    QorLutEditor* editorOn(const QString& node, QWidget* parent = nullptr)
    {
        settle();
        editor = new QorLutEditor(parent ? parent : &proxy);
        editor->set_qor_node_name(node);
        editor->process_basePathChanged("usr.lut.");
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        settle(50);
        // The path was already given before the controller was connected; it is repeated now that
        // the editor can reach one.
        editor->process_basePathChanged("usr.lut.");
        settle(50);
        return editor;
    }
    template <class W>
    W* child(const char* name) const
    {
        // Looks up by object name and type together. EXPECT is used because ASSERT cannot leave a
        // function that returns a value.
        W* widget = editor->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) { child<QPushButton>(button)->click(); }
    std::vector<quint16> values() const
    {
        // Holds 4096 values row by row, so entry 67 is row 1, column 3. Tests compare such
        // snapshots to show that a table did or did not change.
        std::vector<quint16> result;
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                result.push_back(editor->model()->value(r, c));
        return result;
    }
    bool setContains(const std::string& text) const
    {
        // Searches for a part of an argument, so a short piece of a long table text is enough.
        // Calls go out with a delay, which is why tests poll this through waitFor().
        for (const auto& set : argumentsOf("ND_Set"))
            for (const auto& item : set)
                if (item.find(text) != std::string::npos)
                    return true;
        return false;
    }
    static int visible(QTableView* view, bool columns)
    {
        int count = 0;
        for (int i = 0; i < 64; ++i)
            count += columns ? !view->isColumnHidden(i) : !view->isRowHidden(i);
        return count;
    }

    QorLutEditor* editor = nullptr;
};

} // namespace

TEST_F(LutEditorTest, RefusesANodeOfAnotherType)
{
    editorOn("Int");
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_TRUE(editor->toolTip().isEmpty());
}

TEST_F(LutEditorTest, ShowsTheControllersTableAndItsGridSizes)
{
    editorOn("Table2");
    EXPECT_TRUE(editor->isEnabled());
    // The cells checked hold row * 1000 + column, so 2003 would read 3002 if rows and columns were
    // swapped.
    EXPECT_EQ(editor->model()->value(2, 3), 2003);
    EXPECT_EQ(editor->model()->value(63, 63), 63063);
    auto* sizes = child<QComboBox>("cb_modulo");
    ASSERT_EQ(sizes->count(), 8);
    EXPECT_EQ(sizes->currentText(), "64x64");

    auto* table = child<QTableView>("tw_values");
    child<QCheckBox>("cb_hide")->setChecked(true);
    sizes->setCurrentText("9x9");
    // 9x9 means a step of 8: the indices 0, 8, up to 56 are eight, and the last index 63 is the
    // ninth.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(editor->model()->isGridIndex(i), i % 8 == 0 || i == 63) << i;
    EXPECT_EQ(visible(table, true), 9);
    EXPECT_EQ(visible(table, false), 9);
    ASSERT_TRUE(waitFor([&] { return setContains("9x9"); }));
    EXPECT_GE(sets(), 2u); // the grid size and the hide option

    const size_t before = sets();
    // The box keeps the typed text, but the model must stay at the step of 8 that 9x9 gave it.
    sizes->setCurrentText("7x7");
    EXPECT_EQ(sizes->currentText(), "7x7");
    EXPECT_EQ(editor->model()->gridStep(), 8);
    // Gives an unwanted write time to go out before the calls are counted again.
    settle(100);
    EXPECT_EQ(sets(), before);
}

TEST_F(LutEditorTest, CommitSendsTheTableText)
{
    editorOn("Table2");
    // 100 % becomes 65535 in the first cell, while its neighbours keep the 1, 2 and 3 they had
    // from the controller.
    editor->model()->setData(editor->model()->index(0, 0), 100);
    click("btn_saveToController");
    ASSERT_TRUE(waitFor([&] { return setContains("65535;1;2;3;"); }));
}

TEST_F(LutEditorTest, QuestionsAnsweredNoChangeNothing)
{
    editorOn("Table2");
    // The edit and the coarse grid make the test meaningful: with a plain, unedited table, an
    // action carried out in spite of No could leave the same values behind.
    editor->model()->setData(editor->model()->index(0, 1), 50);
    child<QComboBox>("cb_modulo")->setCurrentText("2x2");
    const auto before = values();
    for (const char* button : {"btn_interpolate", "btn_revertToControllerValues", "btn_resetToDefaultValues"}) {
        // A new answerer for each button, so that its texts hold the question of that button
        // alone.
        ModalAnswerer no(ModalAnswerer::button(QMessageBox::No));
        click(button);
        EXPECT_EQ(no.texts.size(), 1) << button;
        EXPECT_EQ(values(), before) << button;
    }
}

TEST_F(LutEditorTest, ResetShowsTheRampInTableAndCurves)
{
    editorOn("Table2");
    ModalAnswerer yes(ModalAnswerer::button(QMessageBox::Yes));
    click("btn_resetToDefaultValues");
    ASSERT_EQ(yes.texts, QStringList{"Reset to default values|Are you sure you want to reset to default values?"});
    auto* table = child<QTableView>("tw_values");
    // Column 1 of the ramp holds 65535 / 63 = 1040, which is 1.587 % and is shown as 1.59.
    EXPECT_EQ(table->model()->index(7, 1).data().toString(), "1.59");
    // The top-right point of the row view and of the column view of column 63.
    const QImage rows = child<CLutEditorGraphics>("lut_graphic")->grab().toImage();
    EXPECT_EQ(rows.pixelColor(264, 12).rgb(), QColor(Qt::darkRed).rgb());
    auto* columns = child<CLutEditorGraphics>("lut_graphic2");
    // Selecting a cell in the table moves the second graphic to that cell's column. Column 63 of
    // the ramp is 100 % in every row, so its point for row 63 is at the top right as well.
    table->setCurrentIndex(table->model()->index(0, 63));
    EXPECT_EQ(columns->currentColumn(), 63);
    EXPECT_EQ(columns->grab().toImage().pixelColor(264, 12).rgb(), QColor(Qt::darkRed).rgb());
}

TEST_F(LutEditorTest, NameEntryWritesTheNameNodeAndTitlesThePage)
{
    auto* tabs = new QTabWidget(&proxy);
    tabs->addTab(new QWidget, "zero");
    tabs->addTab(new QWidget, "one");
    // The editor sits in the third tab while the first one is current, so the title must go to the
    // tab that contains the editor and not to the one on show.
    auto* page = new QWidget;
    tabs->addTab(page, "two");
    editorOn("Table2", page);
    auto* name = child<QLineEdit>("le_name");
    name->setText("Speed Table");
    // setText() alone does not count as finished editing; the Return key does.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return setContains("Speed Table"); }));
    ASSERT_TRUE(waitFor([&] { return tabs->tabText(2) == "Speed Table"; }));
    EXPECT_EQ(tabs->tabText(0), "zero");
    EXPECT_EQ(tabs->tabText(1), "one");
}

TEST_F(LutEditorTest, NameEntryOutsideATabWidgetOnlyWritesTheNode)
{
    editorOn("Table2");
    auto* name = child<QLineEdit>("le_name");
    name->setText("Speed Table");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return setContains("Speed Table"); }));
    EXPECT_EQ(name->text(), "Speed Table");
}

TEST_F(LutEditorTest, AutoInterpolationAsksOnlyOffTheFirstGridSize)
{
    editorOn("Table2");
    child<QCheckBox>("cb_autoInterpolate")->setChecked(true);
    ModalAnswerer yes(ModalAnswerer::button(QMessageBox::Yes));
    // At 64x64 every cell is a grid point, so there is nothing to interpolate and no question may
    // appear.
    editor->model()->setData(editor->model()->index(0, 10), 10);
    settle(50);
    EXPECT_TRUE(yes.texts.isEmpty());

    // 3x3 is a step of 32, with grid points at 0, 32 and 63.
    child<QComboBox>("cb_modulo")->setCurrentText("3x3");
    editor->model()->setData(editor->model()->index(0, 32), 50);
    ASSERT_TRUE(waitFor([&] { return yes.texts.size() == 1; }));
    EXPECT_TRUE(yes.texts[0].startsWith("Automatic interpolation|"));
    // Cell 0 holds 0 and cell 32 holds 32767. The step is the whole number 32767 / 32 = 1023, so
    // cell 16 becomes 16368.
    EXPECT_EQ(editor->model()->value(0, 16), 16 * (32767 / 32));
    // Interpolating changes cells too; waiting once more shows that those changes do not raise a
    // second question.
    settle(50);
    EXPECT_EQ(yes.texts.size(), 1);
}

TEST_F(LutEditorTest, LutFilesRoundTripAndBadFilesAreReported)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("table.lut");
    editorOn("Table2");
    {
        ModalAnswerer answer(ModalAnswerer::file(saved));
        click("btn_saveToFile");
        EXPECT_EQ(answer.texts, QStringList{"QFileDialog"});
    }
    // Read back by an independent reader.
    QProcess python;
    // Prints the number of rows, the set of row lengths and two cells. The set {64} means that no
    // row has a different length.
    python.start("python3", {"-c", "import csv, sys\n"
                                   "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
                                   "print(len(rows), {len(r) for r in rows}, rows[2][3], rows[63][63])",
                             saved});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "64 {64} 2003 63063");

    const auto table = values();
    // Overwrites the table, so that the comparison after loading can succeed only with values from
    // the file.
    editor->model()->loadDefaultValues();
    {
        ModalAnswerer answer(ModalAnswerer::file(saved));
        click("btn_loadFromFile");
        EXPECT_EQ(answer.texts, QStringList{"QFileDialog"});
    }
    EXPECT_EQ(values(), table);

    const QString short63 = dir.filePath("short.lut");
    QProcess::execute("python3", {"-c",
                                  "import sys\n"
                                  "open(sys.argv[1], 'w').write(''.join(';'.join(['1'] * 64) + '\\n' for _ in range(63)))",
                                  short63});
    const QString missing = dir.filePath("missing.lut");
    // Sparse: no disk space, but reading it would take its size in memory.
    const QString huge = dir.filePath("huge.lut");
    // Starts as a good table file and is then made one byte larger than allowed, the smallest size
    // over the limit.
    ASSERT_TRUE(QFile(saved).copy(huge));
    ASSERT_TRUE(QFile(huge).resize(QorLutEditor::MaxFileBytes + 1));
    // The folder does not exist, so the file cannot be created.
    const QString unwritable = dir.filePath("no/such/folder/x.lut");
    const struct {
        const char* button;
        QString path;
        QString message;
    } cases[] = {
        {"btn_loadFromFile", short63, "Error|Could not set content. Wrong format?"},
        {"btn_loadFromFile", missing, "Error|Could not open file for reading."},
        {"btn_loadFromFile", huge,
         QStringLiteral("Error|The file %1 holds %2 bytes, more than the %3 bytes a table file may hold.")
             .arg(huge)
             .arg(QorLutEditor::MaxFileBytes + 1)
             .arg(QorLutEditor::MaxFileBytes)},
        {"btn_saveToFile", unwritable,
         "Error|The file " + unwritable + " could not be written: No such file or directory"},
    };
    for (const auto& c : cases) {
        ModalAnswerer answer(ModalAnswerer::file(c.path));
        click(c.button);
        // The order matters: first the file dialog, then one error box. Afterwards the table must
        // be the one loaded before the loop, whichever step failed.
        EXPECT_EQ(answer.texts, (QStringList{"QFileDialog", c.message})) << c.path.toStdString();
        EXPECT_EQ(values(), table);
    }
}

TEST(LutEditor, ResettingTheNodeNameEmptiesIt)
{
    QorLutEditor editor;
    EXPECT_EQ(editor.property("qorNodeName").toString(), "usr.var.name");
    EXPECT_EQ(editor.property("csvSeparator").toString(), ";");
    const int index = editor.metaObject()->indexOfProperty("qorNodeName");
    // reset() returns false for a property without a RESET function. It is reached through the
    // meta object because QObject has no call for it.
    ASSERT_TRUE(editor.metaObject()->property(index).reset(&editor));
    EXPECT_EQ(editor.property("qorNodeName").toString(), "");
}
