// The correction wizard as the shell opens it, on a real X server: size,
// buttons, the info window beside it, the one-wizard rule and the first pages
// against a simulated controller.
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "support/StartupScenario.h"
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using Manager = CVeltranoLifetimeManager;

namespace {

QString artefact(const QString& name)
{
    const QString folder = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/test-artefacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

void clickRadio(QWizard& wizard, const char* name)
{
    auto* button = wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    ASSERT_TRUE(button->isChecked()) << name;
}

void clickNext(QWizard& wizard)
{
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    ASSERT_TRUE(next->isVisible() && next->isEnabled()) << wizard.currentId();
    QTest::mouseClick(next, Qt::LeftButton);
}

} // namespace

STARTUP_SCENARIO(CorrectionWizardThroughTheShell)
{
    TLV_CAL_Tests::CSimulatedController sim;
    sim.commands.session->setFeatures(QorSim::CCorrectionFeatures().list());
    QorSim::CNodeTree& tree = sim.nodes->tree();
    QorSim::addCorrectionDevice(tree);
    QorSim::addCorrectionLasers(tree, 1);
    sim.writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(sim.nodes, &tree));
    QorSim::CSpecialJobAnnouncer jobs(sim.simulator, sim.commands.jobs, sim.nodes, std::chrono::milliseconds(10),
                                      true, QorSim::makeCorrectionSpecialJob);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    manager->showGUI();
    manager->initComplete();
    CMainWindow* window = manager->getMainWindow();
    ASSERT_NE(window, nullptr);
    Manager::getOptions()->getDistortionWizardAutoOpenInfo()->setValue(true);
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    Manager::getContextManager()->setControllerContext(controller);
    manager->process_requestContextMenu(nullptr, controller, QPoint());

    manager->on_action_controllerManageScanfieldCorrection_triggered();
    QPointer<CDistortionWizard> wizard = window->findChild<CDistortionWizard*>();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.data()));
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Manage Scan Field Correction"));
    // Built at 650 x 500; the measurement page's form needs more width, which the wizard then takes.
    EXPECT_GE(wizard->width(), 650);
    EXPECT_EQ(wizard->height(), 500);
    EXPECT_FALSE(wizard->isModal());
    QAbstractButton* close = wizard->button(QWizard::CancelButton);
    QAbstractButton* info = wizard->button(QWizard::HelpButton);
    // The pages' button layout leaves Close out; it closes by Escape and the title bar.
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->text(), QStringLiteral("Info"));

    // The info window opens beside the wizard and follows it.
    QDialog* infoWindow = wizard->infoWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(infoWindow));
    QTest::qWait(200);
    EXPECT_EQ(infoWindow->windowTitle(), QStringLiteral("Scan Field Correction Info"));
    // 400 wide where the screen has room beside the wizard; narrower on a small screen.
    const int room = wizard->screen()->availableGeometry().width() - wizard->frameGeometry().width();
    EXPECT_EQ(infoWindow->size(), QSize(qMin(400, room), 450));
    EXPECT_TRUE(infoWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    const auto beside = [&] { return infoWindow->pos() == wizard->pos() + QPoint(wizard->width(), 0); };
    EXPECT_TRUE(QTest::qWaitFor(beside, 10000)) << infoWindow->pos().x() << " " << wizard->pos().x();
    wizard->move(wizard->pos() + QPoint(37, 21));
    EXPECT_TRUE(QTest::qWaitFor(beside, 10000)) << infoWindow->pos().x() << " " << wizard->pos().x();
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !infoWindow->isVisible(); }, 10000));
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return infoWindow->isVisible(); }, 10000));

    // A second request for the same controller raises the same wizard.
    manager->on_action_controllerManageScanfieldCorrection_triggered();
    EXPECT_EQ(window->findChildren<CDistortionWizard*>().size(), 1);
    EXPECT_EQ(window->findChild<CDistortionWizard*>(), wizard.data());

    // Create with the 2D type: the special job is loaded behind page 3.
    QSignalSpy unloaded(wizard.data(), &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(wizard.data(), &CDistortionWizard::specialJobLoaded);
    ASSERT_NO_FATAL_FAILURE(clickRadio(*wizard, "rb_Create"));
    ASSERT_NO_FATAL_FAILURE(clickNext(*wizard));
    ASSERT_TRUE(unloaded.wait(15000));
    ASSERT_NO_FATAL_FAILURE(clickNext(*wizard));
    ASSERT_EQ(wizard->currentId(), int(CDistortionWizard::Page_CorrectionType));
    EXPECT_TRUE(wizard->currentPage()->findChild<QRadioButton*>(QStringLiteral("rb_2DflatField"))->isChecked());
    EXPECT_TRUE(wizard->grab().save(artefact(QStringLiteral("correction-wizard-grab.png"))));
    ASSERT_NO_FATAL_FAILURE(clickNext(*wizard));
    ASSERT_EQ(wizard->currentId(), int(CDistortionWizard::Page_SpecifyHeadParams));
    ASSERT_TRUE(loaded.wait(15000));
    auto* page = qobject_cast<CAbstractWizardPage*>(wizard->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->getBaseJob() == QLatin1String("usr.job.SpecialJob.Pincushion"); },
                                15000));

    // Closing ends the job and gives the job controls back.
    const int ended = jobs.ended();
    wizard->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.isNull(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return jobs.ended() == ended + 1; }, 15000));

    controller->disconnectDevice();
    manager->process_mainWindowDestroying(window);
}

TEST(CorrectionWizardGl, TheShellOpensTheWizardWithItsInfoWindowAndItWorksItsFirstPages)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("CorrectionWizardThroughTheShell", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_GT(QFile(artefact(QStringLiteral("correction-wizard-grab.png"))).size(), 0);
}

// Every page at the size the wizard opens with, with the X server's fonts: no
// label is cut. A picture of each page is kept with the test artefacts.
TEST(CorrectionWizardLabels, EveryPageShowsItsLabelsWhole)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    for (int id : wizard.pageIds()) {
        wizard.setStartId(id);
        wizard.restart();
        ASSERT_EQ(wizard.currentId(), id);
        QWizardPage* page = wizard.currentPage();
        QCoreApplication::processEvents();
        wizard.grab().save(artefact(QStringLiteral("correction-wizard-page-%1.png").arg(id)));
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(page) || label->text().isEmpty() || label->wordWrap())
                continue;
            const QSize needed = label->minimumSizeHint();
            EXPECT_GE(label->width(), needed.width())
                << "page " << id << ": " << label->objectName().toStdString() << " \""
                << label->text().toStdString() << "\"";
            // A label of several lines loses whole lines when it is too low.
            if (label->text().contains(QLatin1Char('\n'))) {
                EXPECT_GE(label->height(), needed.height())
                    << "page " << id << ": " << label->objectName().toStdString() << " \""
                    << label->text().toStdString() << "\"";
            }
        }
    }
}
