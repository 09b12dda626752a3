// The pincushion measurement page of the correction wizard's 3D road against
// a simulated controller: the table, the graphic beside it, PTV files and the
// firmware's squares calculation.
#include "wizard/CorrectionFolder.h"
#include "wizard/WizardSetup.h"

#include "support/FileDialogChoice.h"
#include "views/PropertiesFixture.h"

#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/widgets/DoubleSpinBox.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/MeasuredSquaresGraphic.h"
#include "Veltrano3/wizard/TestmarkMeasurePage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// The job's variables are addressed with two dots behind the job path, so the next constant reads
// "usr.job.SpecialJob.Testmark3D..squares.calculate". It is a std::string because the simulator's
// tree and write list use that type; calls to the controller convert it to QString.
const char* const kPincushionJob = "usr.job.SpecialJob.Testmark3D";
const std::string kCalculate = std::string(kPincushionJob) + "..squares.calculate";

QorSim::CCorrectionFeatures noRestart()
{
    // One flag is switched on, the rest keep their defaults.
    QorSim::CCorrectionFeatures features;
    features.modeChangeWithoutRestart = true;
    return features;
}

// The 3D road's special jobs, but "Testmark3D" without "squares.calculate".
std::string jobWithoutCalculate(QorSim::CNodeTree& tree, const std::string& name)
{
    // The job is built in full first and then loses the one variable. Jobs with another name pass
    // through unchanged, so one function can serve for each job the setup builds.
    const std::string path = QorSim::makeCorrectionSpecialJob(tree, name);
    if (name == "Testmark3D")
        tree.remove(kCalculate);
    return path;
}

using WizardSteps::click;

// A failed assertion ends just this helper, not the test that called it. Callers therefore check
// the page id afterwards.
void nextWhenEnabled(QWizard& wizard)
{
    QAbstractButton* button = wizard.button(QWizard::NextButton);
    // The button is polled because pages enable it when their work in the background is done. A
    // click on a disabled button would be lost.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isVisible() && button->isEnabled(); }))
        << wizard.currentId();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Create on the 3D road up to the measurement page, once the special job is
// loaded and the controller has told its variables.
void createUpToTheMeasurePage(CWizardSetup& setup, CDistortionWizard& wizard, bool calculateVariable = true)
{
    // The steps have a fixed order: the state machine must run before an action is chosen, the old
    // job must be unloaded before the road is picked, and the new job must be loaded before the
    // measurement page is looked at.
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isSpecialJobMachineRunning(); }));
    // Both spies exist before the first click, since a spy does not see signals sent before it was
    // made.
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    click(wizard, "rb_Create");
    nextWhenEnabled(wizard);
    ASSERT_TRUE(unloaded.wait(15000));
    nextWhenEnabled(wizard);
    click(wizard, "rb_3D");
    nextWhenEnabled(wizard);
    ASSERT_EQ(wizard.currentId(), 3);
    // The job may have been loaded while the pages were clicked through. wait() reacts to new
    // signals alone, so the count is asked first; otherwise an early signal would cost 15 seconds
    // and fail the test.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(15000));
    // The page is fetched by its id because the wizard still stands on page 3 here. Its base job
    // stays empty until the page has learned of the loaded job.
    auto* page = qobject_cast<CAbstractWizardPage*>(wizard.page(CDistortionWizard::Page_2DTestmarkMeasure));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([page] { return !page->getBaseJob().isEmpty(); }));
    // The controller tells the job's variables in order, "squares.calculate" last.
    const QString last = calculateVariable ? QString::fromStdString(kCalculate)
                                           : QString::fromLatin1(kPincushionJob) + QStringLiteral("..squares.bypassCorrection");
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.controller->getNode(last) != nullptr; }));
    // Checks that the setup is what the caller asked for: with false, the wait above ended on
    // "squares.bypassCorrection", and the calculate variable must still be absent at that point.
    EXPECT_EQ(setup.controller->getNode(QString::fromStdString(kCalculate)) != nullptr, calculateVariable);
    // Traced from page 3: the first round goes to 8, the second to 9, the third finds page 9,
    // calculates the Z map there and goes to 4, and the fourth reaches the measurement page.
    for (int id : {8, 9, 4, int(CDistortionWizard::Page_2DTestmarkMeasure)}) {
        if (wizard.currentId() == 9) {
            ASSERT_TRUE(calculateZMap(wizard));
        }
        nextWhenEnabled(wizard);
        // Stops at the first wrong page, so that later rounds do not click through pages the test
        // did not expect.
        ASSERT_EQ(wizard.currentId(), id);
    }
}

using WizardSteps::enterCell;

// Closes every modal dialog that shows up while it lives and keeps their titles.
class CDialogWatch
{
public:
    // A timer does the watching because a modal dialog blocks the code that opened it but runs an
    // event loop, in which timers still fire. The timer is a member, so the connection and its
    // captured this pointer end together with the watch.
    CDialogWatch()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // A title is added at each tick that finds a modal widget, so one dialog can
                // appear more than once. The tests therefore ask whether the list is empty and not
                // how long it is.
                titles << modal->windowTitle();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
};

// Finds the page's widgets by object name. The pointers belong to the page and are valid only as
// long as the wizard lives; they are null when the current page has another type or a name is not
// found, so check page and complete() before using them.
struct CPageWidgets
{
    explicit CPageWidgets(QWizard& wizard)
        : page(qobject_cast<C2DTestmarkMeasurePage*>(wizard.currentPage()))
    {
        if (!page)
            return;
        view = page->findChild<QTableView*>(QStringLiteral("tableView"));
        graphic = page->findChild<CEnter2DMeasuredSquaresGraphic*>(QStringLiteral("graphicWidget"));
        calculate = page->findChild<QPushButton*>(QStringLiteral("btn_calc"));
        load = page->findChild<QPushButton*>(QStringLiteral("btn_load"));
        save = page->findChild<QPushButton*>(QStringLiteral("btn_save"));
        progress = page->findChild<QProgressBar*>(QStringLiteral("pb_progress"));
        status = page->findChild<QTextEdit*>(QStringLiteral("te_status"));
    }
    // With page null this is false as well, because the constructor then returns before it looks
    // for a widget.
    bool complete() const { return view && graphic && calculate && load && save && progress && status; }

    C2DTestmarkMeasurePage* page = nullptr;
    QTableView* view = nullptr;
    CEnter2DMeasuredSquaresGraphic* graphic = nullptr;
    QPushButton* calculate = nullptr;
    QPushButton* load = nullptr;
    QPushButton* save = nullptr;
    QProgressBar* progress = nullptr;
    QTextEdit* status = nullptr;
};

// One long pass whose parts build on each other: the controller's table is shown, edits make the
// table modified, leaving then asks, the calculation clears the modified state, and leaving no
// longer asks.
TEST(PincushionPage, TheOperatorEntersTheTableAndRunsTheSquaresCalculation)
{
    CWizardSetup setup(noRestart());
    // Set before start(), so the controller has the table when the page reads it. The two entries
    // are the corners of the grid: +X1 is row 0, column 0, and -W9 is row 8, column 7.
    setup.sim.nodes->tree().setValue(kPincushionTable,
                                     QorSim::CSimValue::string("[PincushionTestmarkTable]\n+X1=1.5\n-W9=2"));
    // Long enough for the test to see the running calculation, with its first log line and locked
    // buttons, before it ends.
    setup.firmware->setCalculationTime(std::chrono::milliseconds(1500));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(createUpToTheMeasurePage(setup, wizard));

    CPageWidgets page(wizard);
    ASSERT_TRUE(page.page && page.complete());
    QTableView* view = page.view;
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 9);
    // Cells show three decimals, so 1.5 from the controller reads 1.500.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("1.500"));
    EXPECT_EQ(model->data(model->index(8, 7)).toString(), QStringLiteral("2.000"));
    // The graphic follows the current cell: the column selects the segment and the row the square,
    // both counted from 0.
    EXPECT_EQ(page.graphic->m_segmentType, int(C2DTestmarkMeasureTableModel::ST_PLUS_X));
    EXPECT_EQ(page.graphic->m_rectangleNr, 0);
    EXPECT_EQ(view->currentIndex(), model->index(0, 0));
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    // Reading the controller's table is no edit. If it counted as one, Next would ask its question
    // on an untouched page.
    EXPECT_FALSE(page.page->model()->isModified());

    // Enter moves down, from the last row to the next column, and stays in the last cell.
    view->setCurrentIndex(model->index(8, 0));
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("3.25")));
    // Row 8 is the last of nine, so Enter wraps to row 0 of column 1, and the graphic moves along
    // to +Y of the first square.
    EXPECT_EQ(view->currentIndex(), model->index(0, 1));
    EXPECT_EQ(page.graphic->m_segmentType, int(C2DTestmarkMeasureTableModel::ST_PLUS_Y));
    EXPECT_EQ(page.graphic->m_rectangleNr, 0);
    view->setCurrentIndex(model->index(8, 7));
    EXPECT_EQ(page.graphic->m_segmentType, int(C2DTestmarkMeasureTableModel::ST_MINUS_W));
    EXPECT_EQ(page.graphic->m_rectangleNr, 8);
    ASSERT_NO_FATAL_FAILURE(enterCell(view, QStringLiteral("4")));
    EXPECT_EQ(view->currentIndex(), model->index(8, 7));
    // +X1 is still the controller's value, +X9 is new, and -W9 went from 2 to 4. The controller
    // gets the whole table, not just the changed cell.
    const std::string text = "[PincushionTestmarkTable]\n+X1=1.500\n+X9=3.250\n-W9=4.000";
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kPincushionTable) == text; }))
        << setup.value(kPincushionTable);

    // An edit since the last calculation: leaving asks, No is the default and stays.
    {
        QString title;
        bool noIsDefault = false;
        // The answer must be in place before Next is clicked, because the click does not return
        // until the question is closed.
        TestSupport::ModalAnswer no([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            title = widget->windowTitle();
            // If another kind of widget appears, box is null and noIsDefault stays false, so the
            // check below fails instead of the program crashing.
            noIsDefault = box && box->defaultButton() == box->button(QMessageBox::No);
            return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No)(widget);
        });
        nextWhenEnabled(wizard);
        EXPECT_TRUE(no.wasAnswered());
        EXPECT_EQ(title, QStringLiteral("Continue to next page?"));
        EXPECT_TRUE(noIsDefault);
    }
    EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_2DTestmarkMeasure));

    // The calculation, started while an earlier write to its variable is still
    // on the way: the page waits for its own write, then for the firmware, and
    // follows the progress and the log.
    TLV_CAL::CAbstractNode* calculateNode = setup.controller->getNode(QString::fromStdString(kCalculate));
    ASSERT_NE(calculateNode, nullptr);
    // Both set commands are delayed, so the test does not depend on which of them a write uses.
    // The half second keeps the earlier write under way while Calculate is clicked.
    for (const char* command : {"ND_Set", "ND_Set_Sync"})
        setup.sim.simulator.setAnswerFault(command, QorSim::CAnswerFault::delayed(std::chrono::milliseconds(500)));
    // Made before the write, so that its end cannot be missed.
    QSignalSpy finished(setup.controller, &TLV_CAL::CAbstractSystemController::operationFinished);
    // The returned number identifies this write. The operationFinished signal carries the same
    // number as its first argument, which is how the wait below tells this write from the page's
    // own.
    const uint earlier = setup.controller->setNodeValueAsBool(calculateNode->getNodeHandle(), false);
    ASSERT_GE(earlier, 2u);
    QTest::mouseClick(page.calculate, Qt::LeftButton);
    // Checked straight after the click without running the event loop: the page locks both buttons
    // itself and does not wait for the controller.
    EXPECT_FALSE(page.calculate->isEnabled());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    // Waits for the end of the earlier write in particular; the end of another operation does not
    // satisfy the condition.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return std::any_of(finished.begin(), finished.end(),
                           [earlier](const QList<QVariant>& signal) { return signal.at(0).toUInt() == earlier; });
    }));
    // The earlier write is finished, the calculation is not. A page that took the end of a foreign
    // write for its own would have unlocked its buttons by now.
    EXPECT_FALSE(page.calculate->isEnabled());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kCalculate, "TRUE"); }));
    // The delays were needed to keep the two writes apart. The rest of the calculation runs
    // without them.
    setup.sim.simulator.clearAnswerFaults();
    EXPECT_EQ(page.progress->minimum(), QorSim::kSquaresProgressMin);
    EXPECT_EQ(page.progress->maximum(), QorSim::kSquaresProgressMax);
    // This is the first of the log's three lines. Seeing it alone shows that the page displays the
    // log while the firmware is still working.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return page.status->toPlainText().trimmed() == QLatin1String("Fitting squares"); }))
        << page.status->toPlainText().toStdString();
    EXPECT_FALSE(page.calculate->isEnabled());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    // Calculate being enabled again is the sign that the run is over, so the final state is
    // checked after this wait.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return page.calculate->isEnabled(); }));
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(page.progress->value(), QorSim::kSquaresProgressMax);
    // The log's emphasis formats its text; its comparison stays text.
    EXPECT_EQ(page.status->toPlainText().trimmed().toStdString(), "Fitting squares\nmsr 1 err2 0.01\nX Galvo Offset 0.2 < 1");
    // charFormat() describes the character before the cursor, so the cursor steps over the first
    // letter to read the heading's format.
    QTextCursor heading(page.status->document());
    heading.movePosition(QTextCursor::Right);
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    // indexOf() gives the position of the "e" in "err2". Four further is just behind the "2",
    // which makes the digit the character whose format is read.
    const int square = page.status->toPlainText().indexOf(QLatin1String("err2")) + 4;
    QTextCursor exponent(page.status->document());
    exponent.setPosition(square);
    EXPECT_EQ(exponent.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // The finished calculation clears the modified state. That is why Next leaves without the
    // question it asked before.
    EXPECT_FALSE(page.page->model()->isModified());
    // The watch has to live before the click. An unexpected question would otherwise block the
    // test, as nobody would answer it.
    CDialogWatch dialogs;
    nextWhenEnabled(wizard);
    EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_Focus2DTestmark));
    EXPECT_TRUE(dialogs.titles.isEmpty()) << dialogs.titles.join(',').toStdString();
}

// Runs through saving, loading, files that cannot be opened and files with damaged content. The
// table loaded in the middle is the reference for the failures after it, which must leave both the
// model and the controller at that text.
TEST(PincushionPage, TheTableIsSavedToAndLoadedFromPtvFilesAndFilesThatFailAreReported)
{
    CWizardSetup setup(noRestart());
    ASSERT_TRUE(setup.start());
    // Two folders are needed to see the start folder change: the first save dialog opens in
    // corrections, and saving into files must move the remembered folder there.
    TestSupport::TemporaryFolder corrections;
    TestSupport::TemporaryFolder files;
    CCorrectionFolder folder(QString::fromStdString(corrections.path()));
    const QDir filesFolder(QString::fromStdString(files.path()));
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(createUpToTheMeasurePage(setup, wizard));
    CPageWidgets page(wizard);
    ASSERT_TRUE(page.page && page.complete());
    QAbstractItemModel* model = page.view->model();
    // Row 0, column 0 is +X1, and row 1, column 3 is -Y2, because squares are numbered from 1.
    ASSERT_TRUE(model->setData(model->index(0, 0), 10.0));
    ASSERT_TRUE(model->setData(model->index(1, 3), -0.25));

    const QString saved = filesFolder.filePath(QStringLiteral("table.ptv"));
    QList<ShownDialog> shown;
    {
        // Each answer lives in its own block around one click, so it cannot answer a later dialog.
        TestSupport::ModalAnswer answer(chooseFile(saved, &shown));
        QTest::mouseClick(page.save, Qt::LeftButton);
        EXPECT_TRUE(answer.wasAnswered());
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Save PTV File"));
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(QString::fromStdString(corrections.path())));
    EXPECT_EQ(shown[0].selectedFilter, QStringLiteral("Pincushion Testmark Value files (*.ptv)"));
    EXPECT_TRUE(shown[0].filters.contains(QStringLiteral("All files (*.*)"))) << shown[0].filters.join(',').toStdString();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are compared exactly: lines are parted by a single line feed, and none follows the
    // last line. Cells without a value are left out.
    EXPECT_EQ(file.readAll(), QByteArray("[PincushionTestmarkTable]\n+X1=10.000\n-Y2=-0.250"));
    file.close();
    EXPECT_EQ(folder.path(), asStartFolder(filesFolder.path()));

    const QString other = filesFolder.filePath(QStringLiteral("other.ptv"));
    // After a successful rename() the QFile object stands for the new name, so the open below
    // writes other.ptv.
    ASSERT_TRUE(file.rename(other));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Input may have Windows line ends and lower-case letters. The line "-h3=1" comes back as
    // "-H3=1.000".
    file.write("[PincushionTestmarkTable]\r\n+Y2=7.25\r\n-h3=1\r\n");
    file.close();
    // Emptied so that the size check below counts the load dialog alone.
    shown.clear();
    {
        TestSupport::ModalAnswer answer(chooseFile(other, &shown));
        QTest::mouseClick(page.load, Qt::LeftButton);
        EXPECT_TRUE(answer.wasAnswered());
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Load PTV File"));
    EXPECT_EQ(shown[0].selectedFilter, QStringLiteral("Pincushion Testmark Value files (*.ptv)"));
    const std::string loaded = "[PincushionTestmarkTable]\n+Y2=7.250\n-H3=1.000";
    EXPECT_EQ(page.page->model()->toText().toStdString(), loaded);
    // Loading replaces the table instead of merging into it: +X1 held 10 before, is not in the
    // file and is empty now.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QString());
    // A loaded table counts as an edit, unlike the one read from the controller when the page
    // opens.
    EXPECT_TRUE(page.page->model()->isModified());
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kPincushionTable) == loaded; }))
        << setup.value(kPincushionTable);

    // Neither a missing file nor an unwritable one passes unnoticed; the table stays.
    const struct
    {
        QPushButton* button;
        QString file;
        const char* operation;
    } failing[] = {{page.load, filesFolder.filePath(QStringLiteral("missing.ptv")), "Loading the file %1"},
                   {page.save, filesFolder.filePath(QStringLiteral("missing/table.ptv")), "Saving the file %1"}};
    // The first case loads a file that does not exist, the second saves into a folder that does
    // not exist. Each must report exactly one failure, naming the operation with the full path in
    // place of %1.
    for (const auto& c : failing) {
        PropertiesTesting::CMessages messages;
        {
            TestSupport::ModalAnswer answer(chooseFile(c.file));
            QTest::mouseClick(c.button, Qt::LeftButton);
            EXPECT_TRUE(answer.wasAnswered());
        }
        ASSERT_EQ(messages.names(), QStringList{QStringLiteral("VT_OperationFailed")}) << c.operation;
        EXPECT_EQ(messages.parameters(0).value(QStringLiteral("OPERATION")).toString(),
                  QString::fromLatin1(c.operation).arg(c.file));
        EXPECT_FALSE(messages.parameters(0).value(QStringLiteral("CAUSE")).toString().isEmpty());
        EXPECT_EQ(page.page->model()->toText().toStdString(), loaded);
    }
    // The failed save must not have created the missing folder on its way.
    EXPECT_FALSE(QFile::exists(filesFolder.filePath(QStringLiteral("missing/table.ptv"))));

    // A damaged table is refused with its line and value; none of it is taken.
    const struct
    {
        const char* content;
        // Compared as the beginning of the message, so an entry may end before the part that tells
        // the table's limits.
        const char* cause;
    } damaged[] = {
        {"[PincushionTestmarkTable]\n+X1=banana\n", "Line 2 gives +X1 the value \"banana\", which is not a number."},
        {"[PincushionTestmarkTable]\n+X1=1\n+Y1=-99999999\n",
         "Line 3 gives +Y1 the value -99999999, outside the table's range of -1000 to 1000 mm."},
        {"[PincushionTestmarkTable]\n-X1=1e308\n", "Line 2 gives -X1 the value 1e308, outside the table's range"},
        {"[PincushionTestmarkTable]\n+H1=\n", "Line 2 gives no value for +H1."},
        {"[PincushionTestmarkTable]\n-X1=nan\n", "Line 2 gives -X1 the value \"nan\", which is not a number."},
        {"[PincushionTestmarkTable]\n+Q1=3\n", "Line 2 names \"+Q1\", which is no distance of the table"},
        {"[PincushionTestmarkTable]\n+X99=3\n", "Line 2 names square 99, but the test mark has"},
        {"[PincushionTestmarkTable]\n+X1 3\n", "Line 2 (\"+X1 3\") is not of the form +X1=12.345."},
        {"\x01\x02 plain garbage \xff", "The file holds no [PincushionTestmarkTable] section"},
    };
    const QString damagedFile = filesFolder.filePath(QStringLiteral("damaged.ptv"));
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.content);
        QFile write(damagedFile);
        // The same file is used for each case. Truncating keeps the tail of a longer earlier
        // content from staying behind the new one.
        ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
        write.write(c.content);
        write.close();
        PropertiesTesting::CMessages messages;
        {
            TestSupport::ModalAnswer answer(chooseFile(damagedFile));
            QTest::mouseClick(page.load, Qt::LeftButton);
            EXPECT_TRUE(answer.wasAnswered());
        }
        ASSERT_EQ(messages.names(), QStringList{QStringLiteral("VT_OperationFailed")});
        EXPECT_TRUE(messages.parameters(0).value(QStringLiteral("CAUSE")).toString().startsWith(QLatin1String(c.cause)))
            << messages.parameters(0).value(QStringLiteral("CAUSE")).toString().toStdString();
        EXPECT_EQ(page.page->model()->toText().toStdString(), loaded);
    }
    // There is no event to wait for when nothing should happen. The pause lets a wrongly sent
    // table arrive at the simulator before the value is compared.
    QTest::qWait(100);
    EXPECT_EQ(setup.value(kPincushionTable), loaded);
}

// The dark green pixels (measured segments) of an image.
int measuredPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The bounds leave room for blended edges. White fails them because its red and blue
            // are high, and the red of a selected segment because its green is low.
            count += qGreen(pixel) > 80 && qRed(pixel) < 60 && qBlue(pixel) < 60 ? 1 : 0;
        }
    return count;
}

// What the window system shows of a widget inside its window now.
QImage shownOnScreen(QWidget* widget)
{
    // Grabbing works on the top-level window, so the widget's place inside it is worked out below
    // and cut from the window's picture.
    QWindow* window = widget->window()->windowHandle();
    // The null image returned here has no pixels, so measuredPixels() gives 0 for it.
    if (!window || !window->screen())
        return {};
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    // Reads the picture already on the screen. In contrast to grab(), this does not make the
    // widget paint, so a missing repaint stays visible to the test.
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
}

TEST(PincushionPage, ALoadedTableShowsInTheGraphicWithoutTheCurrentCellMoving)
{
    CWizardSetup setup(noRestart());
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder corrections;
    TestSupport::TemporaryFolder files;
    CCorrectionFolder folder(QString::fromStdString(corrections.path()));
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(createUpToTheMeasurePage(setup, wizard));
    CPageWidgets page(wizard);
    ASSERT_TRUE(page.page && page.complete());
    // The controller's table first, as the graphic paints it and the screen shows it.
    const int before = measuredPixels(page.graphic->grab().toImage());
    // The screen first has to catch up with the table shown on entry. A repaint still pending from
    // then could otherwise hide that loading caused none.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return measuredPixels(shownOnScreen(page.graphic)) == before; }))
        << before;

    const QString table = QDir(QString::fromStdString(files.path())).filePath(QStringLiteral("one.ptv"));
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[PincushionTestmarkTable]\n+H1=5\n");
    file.close();
    {
        TestSupport::ModalAnswer answer(chooseFile(table));
        QTest::mouseClick(page.load, Qt::LeftButton);
        EXPECT_TRUE(answer.wasAnswered());
    }
    ASSERT_EQ(page.page->model()->toText(), QStringLiteral("[PincushionTestmarkTable]\n+H1=5.000"));
    // grab() renders the widget anew from the model, which gives the count the screen should reach
    // by itself.
    const int after = measuredPixels(page.graphic->grab().toImage());
    // With equal counts, the wait below would succeed on the old picture and prove nothing.
    ASSERT_NE(after, before) << "the loaded table must look different";
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return measuredPixels(shownOnScreen(page.graphic)) == after; }))
        << measuredPixels(shownOnScreen(page.graphic)) << " shown, " << after << " painted now";
}

// On the measurement page of a controller whose job lacks "squares.calculate";
// the table comes from the controller as always.
void enterWithoutCalculateVariable(CWizardSetup& setup, CDistortionWizard& wizard)
{
    // Passing false makes the walk wait for another variable as the job's last one and checks that
    // the calculate variable is absent.
    ASSERT_NO_FATAL_FAILURE(createUpToTheMeasurePage(setup, wizard, false));
    CPageWidgets page(wizard);
    ASSERT_TRUE(page.page && page.complete());
    EXPECT_EQ(page.view->model()->data(page.view->model()->index(0, 0)).toString(), QStringLiteral("1.500"));
    // With the variable present, the same click locks both buttons at once. Here both must still
    // be enabled right after it.
    QTest::mouseClick(page.calculate, Qt::LeftButton);
    EXPECT_TRUE(page.calculate->isEnabled());
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
}

TEST(PincushionPage, WithoutTheCalculateVariableCalculateDoesNothingAndNextLeavesWithoutAQuestion)
{
    // Passing jobWithoutCalculate makes the setup build its special jobs through that function, so
    // the controller starts without the variable.
    CWizardSetup setup(noRestart(), "2D with flat field lens", 1, true, true, jobWithoutCalculate);
    setup.sim.nodes->tree().setValue(kPincushionTable, QorSim::CSimValue::string("[PincushionTestmarkTable]\n+X1=1.5"));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(enterWithoutCalculateVariable(setup, wizard));
    // The first cell's editor opened on entry; leaving closes it unchanged.
    CPageWidgets page(wizard);
    wizard.closeInfo();
    QApplication::setActiveWindow(&wizard);
    // indexWidget() returns the editor open in that cell, or null if none is open, so the check
    // below also proves that entering the page opened it.
    auto* editor = qobject_cast<CDoubleSpinBox*>(page.view->indexWidget(page.view->model()->index(0, 0)));
    ASSERT_NE(editor, nullptr);
    // The editor needs the focus first, so that going on to the next page happens while a cell is
    // being edited.
    editor->setFocus();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([editor] { return editor->hasFocus(); }));
    CDialogWatch dialogs;
    nextWhenEnabled(wizard);
    EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_Focus2DTestmark));
    // Closing the editor on an unchanged 1.500 must not count as an edit, or Next would ask about
    // a calculation this controller cannot run.
    EXPECT_TRUE(dialogs.titles.isEmpty()) << dialogs.titles.join(',').toStdString();
    // Each entry is a pair of variable path and written value. The earlier click on Calculate must
    // not have sent a write for the absent variable.
    for (const auto& write : setup.firmware->writes())
        EXPECT_NE(write.first, kCalculate);
}

// Starts from the state in which Calculate does nothing, adds the variable while the page is open,
// and expects the button to work without the page being entered again.
TEST(PincushionPage, ACalculateVariableThatTheControllerAnnouncesLaterIsTakenUp)
{
    CWizardSetup setup(noRestart(), "2D with flat field lens", 1, true, true, jobWithoutCalculate);
    setup.sim.nodes->tree().setValue(kPincushionTable, QorSim::CSimValue::string("[PincushionTestmarkTable]\n+X1=1.5"));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(enterWithoutCalculateVariable(setup, wizard));
    CPageWidgets page(wizard);

    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    // The variable is put into the tree before it is announced below, so that it exists when the
    // controller asks for it. A negative result means it could not be added.
    ASSERT_GE(tree.add(std::string(kPincushionJob) + "..squares", "calculate", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false)), 0);
    // completeChanged is the visible sign that the page has noticed the new variable. The spy is
    // made before the announcement so that the signal cannot slip by.
    QSignalSpy complete(page.page, &QWizardPage::completeChanged);
    setup.sim.nodes->notifyCreated({kCalculate});
    ASSERT_TRUE(complete.wait(15000));
    QTest::mouseClick(page.calculate, Qt::LeftButton);
    // The click that had no effect on entry now locks both buttons, and they open again when the
    // calculation is over.
    EXPECT_FALSE(page.calculate->isEnabled());
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kCalculate, "TRUE"); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return page.calculate->isEnabled(); }));
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
}

} // namespace
