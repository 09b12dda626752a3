#pragma once
// A connected controller with what the correction wizard's pages use: the
// correction device and its variables, laser devices with their default pen,
// the special jobs as the firmware makes them, jobs that end by themselves
// and the firmware's 2D calculation.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobRun.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/SessionCommands.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <chrono>
#include <memory>
#include <string>

struct CWizardSetup
{
    explicit CWizardSetup(QorSim::CCorrectionFeatures features = {}, const char* type = "2D with flat field lens",
                          int lasers = 1, bool pens = true, bool linePar = true,
                          QorSim::CSpecialJobAnnouncer::JobMaker maker = QorSim::makeCorrectionSpecialJob)
        : jobs(sim.simulator, sim.commands.jobs, sim.nodes, std::chrono::milliseconds(10), true, std::move(maker))
    {
        sim.commands.session->setFeatures(features.list());
        // The firmware withholds "m_zmd.calc" while it takes a Z mapping over.
        sim.commands.session->setOperationPermissions(QorSim::correctionPermissions());
        QorSim::CNodeTree& tree = sim.nodes->tree();
        QorSim::addCorrectionDevice(tree, type);
        QorSim::addCorrectionLasers(tree, lasers, pens, linePar);
        QorSim::addCorrectionRoadNodes(tree, std::string(), linePar);
        QorSim::CJobRun::addDurationNodes(tree);
        sim.writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(sim.nodes, &tree));
        plc = QorSim::installPlcStateCommands(sim.simulator, sim.commands);
        run = std::make_unique<QorSim::CJobRun>(sim.simulator, sim.commands, sim.nodes, plc);
        run->setDuration(std::chrono::milliseconds(300));
        QorSim::addVolumeSteps(*run, sim.nodes);
        firmware = std::make_unique<QorSim::CCorrectionFirmware>(sim.nodes, sim.writes);
    }

    // Starts the simulator and connects the program's controller; the
    // controller is ready for a job.
    bool start()
    {
        if (!sim.simulator.start())
            return false;
        CVeltranoLifetimeManager::instance()->initPrepare();
        controller = connectedController(sim);
        if (!controller)
            return false;
        plc->announce(QorSim::CPlcStateCommands::kJobReady);
        return TLV_CAL_Tests::waitUntil([this] { return controller->isJobStartAllowed(); });
    }

    // A node's value in the simulated controller as text.
    std::string value(const std::string& path) const
    {
        std::string type;
        QorSim::CSimValue value;
        sim.nodes->tree().nodeInfo(path, type, value);
        if (value.kind == QorSim::CSimValue::Kind::Boolean)
            return value.integer ? "TRUE" : "FALSE";
        return value.text;
    }
    std::string correctionType() const { return value("dev.dist_xy.config"); }

    // Whether the firmware accepted a write of `value` to `path`.
    bool wrote(const std::string& path, const std::string& value) const
    {
        for (const auto& write : firmware->writes())
            if (write.first == path && write.second == value)
                return true;
        return false;
    }

    TLV_CAL_Tests::CSimulatedController sim;
    // These go before the simulator.
    QorSim::CSpecialJobAnnouncer jobs;
    std::shared_ptr<QorSim::CPlcStateCommands> plc;
    std::unique_ptr<QorSim::CJobRun> run;
    std::unique_ptr<QorSim::CCorrectionFirmware> firmware;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

// The pincushion measurement table of the correction device, as text.
const char* const kPincushionTable = "dev.dist_xy.m_rt8.tbl";

// The operator's steps through the wizard, shared by its tests.
namespace WizardSteps {

// Shows the wizard and waits until its special-job machine runs.
inline void show(CDistortionWizard& wizard)
{
    wizard.show();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isSpecialJobMachineRunning(); }));
}

// Clicks the current page's radio button of this name.
inline void click(QWizard& wizard, const char* name)
{
    auto* button = wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

// Clicks Next, which must be shown and enabled.
inline void next(QWizard& wizard)
{
    QAbstractButton* button = wizard.button(QWizard::NextButton);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << wizard.currentId();
    QTest::mouseClick(button, Qt::LeftButton);
}

template <class T = QWidget>
T* widget(QWizard& wizard, int page, const char* name)
{
    return wizard.page(page)->findChild<T*>(QLatin1String(name));
}

// Types into the table's current cell and confirms with Enter.
inline void enterCell(QTableView* view, const QString& text)
{
    if (!view->indexWidget(view->currentIndex()))
        view->edit(view->currentIndex());
    auto* box = qobject_cast<QDoubleSpinBox*>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QPointer<QDoubleSpinBox> editor = box;
    QTest::keyClick(box, Qt::Key_Return);
    // The view deletes the closed editor later.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return editor.isNull() || !editor->isVisible(); }));
}

// Types a value into a bound spin box as an operator does.
inline void typeInto(QAbstractSpinBox* box, const QString& text)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    // Return would press the wizard's default button: the field is left instead.
    QTest::keyClick(box, Qt::Key_Tab);
}

// Records the title and text of every modal message box that opens while it
// lives and closes each with `answer` (other dialogs are rejected).
class CModalBoxes
{
public:
    explicit CModalBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_shown << qMakePair(box->windowTitle(), box->text());
                if (QAbstractButton* button = box->button(answer))
                    button->click();
                else
                    box->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        });
        m_timer.start(10);
    }
    // (title, text) of each box in the order shown.
    QList<QPair<QString, QString>> shown() const { return m_shown; }

private:
    QTimer m_timer;
    QList<QPair<QString, QString>> m_shown;
};

} // namespace WizardSteps

// On the square measurement page: clicks Calculate and waits until the
// firmware's calculation is complete.
inline bool calculateSquares(QWizard& wizard)
{
    auto* calculate = wizard.currentPage()->findChild<QPushButton*>(QStringLiteral("btn_calculate"));
    // The button is bound to the trigger: while it still shows the last
    // calculation's TRUE, a click would write FALSE and start nothing.
    if (!calculate
        || !TLV_CAL_Tests::waitUntil([calculate] { return calculate->isEnabled() && !calculate->isChecked(); }))
        return false;
    QTest::mouseClick(calculate, Qt::LeftButton);
    auto* status = wizard.currentPage()->findChild<QLabel*>(QStringLiteral("lab_calcStatus"));
    return status && TLV_CAL_Tests::waitUntil(
                         [status] { return status->text() == QLatin1String("Calculation complete"); });
}

// On the preliminary focus measurement page: clicks Calculate and waits
// until the firmware's Z map lets the wizard go on.
inline ::testing::AssertionResult calculateZMap(QWizard& wizard)
{
    auto* page = qobject_cast<CAbstractWizardPage*>(wizard.currentPage());
    auto* calculate = wizard.currentPage()->findChild<QPushButton*>(QStringLiteral("btn_calc"));
    if (!page || !calculate)
        return ::testing::AssertionFailure() << "page " << wizard.currentId() << " has no Calculate";
    if (!TLV_CAL_Tests::waitUntil([calculate] { return calculate->isEnabled(); }))
        return ::testing::AssertionFailure() << "Calculate stayed disabled";
    // The wizard may reach the page before the special job is loaded, and the
    // job's variables reach the program after the job.
    if (!TLV_CAL_Tests::waitUntil([page] { return !page->getBaseJob().isEmpty(); }))
        return ::testing::AssertionFailure() << "no special job";
    const QString trigger = page->jobVariablePath(QStringLiteral("zCircles.calculate"));
    if (!TLV_CAL_Tests::waitUntil([page, &trigger] { return page->getController()->getNode(trigger) != nullptr; }))
        return ::testing::AssertionFailure() << "no " << trigger.toStdString();
    QTest::mouseClick(calculate, Qt::LeftButton);
    if (!TLV_CAL_Tests::waitUntil([&wizard] { return wizard.button(QWizard::NextButton)->isEnabled(); }))
        return ::testing::AssertionFailure() << "Next stayed disabled after Calculate";
    return ::testing::AssertionSuccess();
}

// Writes a lookup-table file with these lines.
inline bool writeCorrectionFile(const QString& path, const QByteArray& lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write("<?xml version=\"1.0\"?>\n<CORRECTION>\n" + lines + "</CORRECTION>\n") > 0;
}

// On the import page: names the file, clicks Import and waits for the outcome.
inline bool importCorrection(QWizard& wizard, const QString& path)
{
    QWizardPage* page = wizard.currentPage();
    auto* name = page->findChild<QLineEdit*>(QStringLiteral("le_filename"));
    auto* import = page->findChild<QPushButton*>(QStringLiteral("btn_import"));
    if (!name || !import)
        return false;
    name->setText(path);
    if (!import->isEnabled())
        return false;
    QTest::mouseClick(import, Qt::LeftButton);
    return TLV_CAL_Tests::waitUntil([page] { return page->isComplete(); });
}

namespace WizardSteps {

// Clicks the current page's radio button of this name once the page lets
// it be chosen, and waits until it is checked.
inline void choose(QWizard& wizard, const char* name)
{
    auto* button = wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isVisible() && button->isEnabled(); })) << name;
    ASSERT_NO_FATAL_FAILURE(click(wizard, name));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isChecked(); })) << name;
}

// Chooses Create with the correction type of `typeButton` ("rb_3D",
// "rb_3DflatField") and goes on with Next to page `id` of that road, once
// the special job is loaded and the program knows its variable `jobVariable`.
// The pages on the way must let Next on by themselves (a controller that
// holds a Z map already, for instance).
inline void createUpTo(CDistortionWizard& wizard, const char* typeButton, int id,
                       const char* jobVariable = "calcZmap")
{
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    ASSERT_NO_FATAL_FAILURE(click(wizard, "rb_Create"));
    ASSERT_NO_FATAL_FAILURE(next(wizard));
    ASSERT_TRUE(unloaded.count() > 0 || unloaded.wait(15000));
    ASSERT_NO_FATAL_FAILURE(next(wizard));
    ASSERT_NO_FATAL_FAILURE(choose(wizard, typeButton));
    ASSERT_NO_FATAL_FAILURE(next(wizard));
    ASSERT_EQ(wizard.currentId(), int(CDistortionWizard::Page_SpecifyHeadParams));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(15000));
    auto* page = qobject_cast<CAbstractWizardPage*>(wizard.page(id));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([page] { return !page->getBaseJob().isEmpty(); }));
    const QString variable = page->jobVariablePath(QLatin1String(jobVariable));
    // The job's variables reach the program after the job.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return wizard.getController()->getNode(variable) != nullptr; }))
        << variable.toStdString();
    for (int step = 0; step < 20 && wizard.currentId() != id; ++step) {
        // The preliminary focus measurement asks unless it has calculated.
        if (wizard.currentId() == CDistortionWizard::Page_InitFocusMeasure) {
            ASSERT_TRUE(calculateZMap(wizard));
        }
        QAbstractButton* button = wizard.button(QWizard::NextButton);
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isVisible() && button->isEnabled(); }))
            << wizard.currentId();
        CModalBoxes boxes;
        ASSERT_NO_FATAL_FAILURE(next(wizard));
        ASSERT_TRUE(boxes.shown().isEmpty()) << "page " << wizard.currentId() << " asked "
                                             << boxes.shown().first().first.toStdString();
    }
    ASSERT_EQ(wizard.currentId(), id);
}

} // namespace WizardSteps
