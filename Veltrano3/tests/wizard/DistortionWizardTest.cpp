// The correction wizard against a simulated controller: page flow by clicks
// on the wizard's own buttons and the special job behind the pages.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "views/ViewTestSupport.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TestSupport/ModalAnswer.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QFileInfo>
#include <QPointer>
#include <QMessageBox>
#include <QTextBrowser>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CWizardSetup
{
    explicit CWizardSetup(std::vector<QorSim::CSimFeature> extra = {}, const char* type = "2D with flat field lens")
    {
        std::vector<QorSim::CSimFeature> features = {{"XMLJobFileFormat"}, {"XMLDataLoad"}, {"CorrectionGrid"}};
        features.insert(features.end(), extra.begin(), extra.end());
        if (std::none_of(extra.begin(), extra.end(), [](const auto& f) { return f.name == "CorrectionUpdate"; }))
            features.push_back({"CorrectionUpdate", 1, 0xb});
        sim.commands.session->setFeatures(features);
        QorSim::CNodeTree& tree = sim.nodes->tree();
        if (!tree.exists("dev.dist_xy"))
            tree.add("dev", "dist_xy", "VAR:SET");
        tree.add("dev.dist_xy", "config", "VAR:STRING", QorSim::CSimValue::string(type));
        sim.writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(sim.nodes, &tree));
    }

    bool start()
    {
        if (!sim.simulator.start())
            return false;
        CVeltranoLifetimeManager::instance()->initPrepare();
        controller = connectedController(sim);
        return controller != nullptr;
    }

    TLV_CAL_Tests::CSimulatedController sim;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

void click(QWizard& wizard, const char* name)
{
    auto* button = wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

void show(CDistortionWizard& wizard)
{
    wizard.show();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isSpecialJobMachineRunning(); }));
}

void next(QWizard& wizard)
{
    QAbstractButton* button = wizard.button(QWizard::NextButton);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << wizard.currentId();
    QTest::mouseClick(button, Qt::LeftButton);
}

struct CFlow
{
    const char* name;
    const char* action;
    const char* type; // chosen on page 2, or null
    std::vector<QorSim::CSimFeature> features;
    std::vector<int> pages;
    bool restartBox = false;
};

class DistortionWizardFlow : public ::testing::TestWithParam<CFlow>
{
};

TEST_P(DistortionWizardFlow, NextLeadsThroughThePagesOfTheChosenAction)
{
    const CFlow& flow = GetParam();
    CWizardSetup setup(flow.features);
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    std::vector<int> visited = {wizard.currentId()};
    QObject::connect(&wizard, &QWizard::currentIdChanged, [&visited](int id) { visited.push_back(id); });

    click(wizard, flow.action);
    while (wizard.currentPage() && wizard.currentPage()->nextId() != -1) {
        if (wizard.currentId() == 2 && flow.type)
            click(wizard, flow.type);
        if (wizard.currentId() == 2 && flow.restartBox) {
            TestSupport::ModalAnswer ok(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok));
            next(wizard);
            EXPECT_TRUE(ok.wasAnswered());
        } else {
            next(wizard);
        }
        ASSERT_LT(visited.size(), 20u);
    }
    EXPECT_EQ(visited, flow.pages);
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible() && wizard.button(QWizard::NextButton)->isEnabled()
                 && wizard.currentPage()->nextId() != -1);
}

const std::vector<QorSim::CSimFeature> kNoRestart = {{"SFCModeChangeNoFwRestartNeeded"}};

INSTANTIATE_TEST_SUITE_P(
    Actions, DistortionWizardFlow,
    ::testing::Values(CFlow{"Create2D", "rb_Create", "rb_2DflatField", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
                      CFlow{"Create3D", "rb_Create", "rb_3D", kNoRestart, {0, 1, 2, 3, 8, 9, 4, 10, 13, 12, 14, 15, 17, 7}},
                      CFlow{"Create25D", "rb_Create", "rb_3DflatField", kNoRestart, {0, 1, 2, 3, 8, 9, 4, 10, 13, 12, 17, 7}},
                      CFlow{"ChangedTypeNeedsRestart", "rb_Create", "rb_3D", {}, {0, 1, 2, 7}, true},
                      CFlow{"Verify", "rb_Verify", nullptr, {}, {0, 6, 7}},
                      CFlow{"Save", "rb_SaveToFile", nullptr, {}, {0, 7}},
                      CFlow{"Import", "rb_Import", nullptr, {}, {0, 16, 7}},
                      CFlow{"Improve", "rb_Improve", nullptr, {{"ImproveSFC"}}, {0, 18, 19, 20, 7}}),
    [](const ::testing::TestParamInfo<CFlow>& info) { return std::string(info.param.name); });

TEST(DistortionWizard, LeavingTheTypePageLoadsTheJobThatEveryPageThenNamesAndPageOneUnloadsIt)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    QorSim::CSpecialJobAnnouncer announcer(setup.sim.simulator, setup.sim.commands.jobs, setup.sim.nodes,
                                           std::chrono::milliseconds(10));
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    QSignalSpy begun(setup.controller, &TLV_CAL::CAbstractSystemController::specialJobCreated);
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    click(wizard, "rb_Create");
    next(wizard);
    // Entering page 1 ends a special job (none is loaded yet); the operator takes longer than that.
    ASSERT_TRUE(unloaded.wait(15000));
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 2);
    click(wizard, "rb_2DflatField");
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 3);
    ASSERT_TRUE(begun.wait(15000));
    EXPECT_TRUE(begun.first().at(1).toBool());
    auto* page = qobject_cast<CAbstractWizardPage*>(wizard.page(5));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !page->getBaseJob().isEmpty(); }, 15000));
    EXPECT_TRUE(page->getBaseJob().endsWith(QStringLiteral("Pincushion"))) << page->getBaseJob().toStdString();
    EXPECT_EQ(page->getBaseDev(), QStringLiteral("dev.dist_xy"));
    EXPECT_EQ(wizard.specialJobState(), CDistortionWizard::SpecialJobLoaded);

    // A second request while loaded begins nothing; Back to page 1 ends the job.
    wizard.back();
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 1);
    EXPECT_TRUE(unloaded.wait(15000));
    EXPECT_EQ(unloaded.size(), 2);
    EXPECT_EQ(begun.size(), 1);
    EXPECT_EQ(wizard.specialJobState(), CDistortionWizard::NoSpecialJob);
}

TEST(DistortionWizard, ErrorAndWildcardPagesEndTheFlowAndKeepTheInfoText)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    click(wizard, "rb_Create");
    next(wizard);
    const QString opticalText = wizard.infoBrowser()->toPlainText();
    // The pilot laser is disabled in the form; a test may offer it.
    auto* pilot = wizard.currentPage()->findChild<QRadioButton*>(QStringLiteral("rb_PointingLaser"));
    pilot->setEnabled(true);
    click(wizard, "rb_PointingLaser");
    next(wizard);
    EXPECT_EQ(wizard.currentId(), 21);
    EXPECT_EQ(wizard.currentPage()->nextId(), -1);
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isVisible());
    EXPECT_EQ(wizard.infoBrowser()->toPlainText(), opticalText);
}

TEST(DistortionWizard, TypePageOffersTheTypesTheFirmwareSupports)
{
    CWizardSetup setup({{"CorrectionUpdate", 1, 0x9}});
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    click(wizard, "rb_Create");
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 2);
    QWizardPage* page = wizard.currentPage();
    auto find = [page](const char* name) { return page->findChild<QWidget*>(QLatin1String(name)); };
    EXPECT_TRUE(find("rb_2DflatField")->isEnabled());
    EXPECT_FALSE(find("rb_3DflatField")->isEnabled());
    EXPECT_TRUE(find("rb_3D")->isEnabled());
    EXPECT_TRUE(find("le_3dflatfield_not_supported")->isVisible());
    EXPECT_FALSE(find("le_2dflatfield_not_supported")->isVisible());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(find("rb_2DflatField"))->isChecked());

    click(wizard, "rb_3D");
    TLV_CAL::CAbstractNode* config = setup.controller->findExistingNode(QStringLiteral("dev.dist_xy.config"));
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        std::string type;
        QorSim::CSimValue value;
        return setup.sim.nodes->tree().nodeInfo("dev.dist_xy.config", type, value)
            && value.text == "3D cartesian field correction";
    }));
}

} // namespace

namespace {

TEST(DistortionWizard, InfoWindowOpensBesideTheWizardFollowsItAndInfoTogglesIt)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CVeltranoLifetimeManager::getOptions()->getDistortionWizardAutoOpenInfo()->setValue(true);
    CDistortionWizard wizard(setup.controller, nullptr);
    EXPECT_EQ(wizard.size(), QSize(650, 500));
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Manage Scan Field Correction"));
    EXPECT_EQ(wizard.buttonText(QWizard::CancelButton), QStringLiteral("Close"));
    EXPECT_EQ(wizard.buttonText(QWizard::HelpButton), QStringLiteral("Info"));
    show(wizard);
    QDialog* info = wizard.infoWindow();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([info] { return info->isVisible(); }));
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Scan Field Correction Info"));
    EXPECT_EQ(info->size(), QSize(400, 450));
    wizard.move(120, 80);
    EXPECT_EQ(info->pos(), wizard.pos() + QPoint(wizard.width(), 0));
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    EXPECT_FALSE(info->isVisible());
    QTest::mouseClick(wizard.button(QWizard::HelpButton), Qt::LeftButton);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(wizard.infoBrowser()->toPlainText().startsWith(QStringLiteral("Manage the scan field correction")));
}

TEST(DistortionWizard, DisconnectReportsAndClosesTheWizard)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    show(*wizard);
    setup.controller->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
    QStringList names;
    for (const QList<QVariant>& message : messages)
        names << message.at(4).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("VT_DistortionWizardClosed"))) << names.join(',').toStdString();
}

TEST(DistortionWizard, ImproveFilesLiveInAPrivateFolderThatGoesWithTheWizard)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    auto wizard = std::make_unique<CDistortionWizard>(setup.controller, nullptr);
    auto* helper = qobject_cast<IImproveDistortionHelper*>(wizard.get());
    ASSERT_NE(helper, nullptr);
    const QFileInfo backup(helper->getBackupFileName());
    const QFileInfo extrapolation(helper->getExtrapolationFileName());
    EXPECT_TRUE(backup.fileName().endsWith(QStringLiteral(" distortion backup.dstx")));
    EXPECT_TRUE(extrapolation.fileName().endsWith(QStringLiteral(" extrapolation data.zed")));
    EXPECT_FALSE(backup.fileName().contains(QLatin1Char('/')));
    EXPECT_EQ(backup.absolutePath(), extrapolation.absolutePath());
    const QFileInfo folder(backup.absolutePath());
    ASSERT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QFile file(backup.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    wizard.reset();
    EXPECT_FALSE(QFileInfo::exists(folder.absoluteFilePath()));
}

} // namespace

namespace {

TEST(DistortionWizard, WhileATestMarkRunsCloseIsRefusedButADisconnectStillCloses)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    show(*wizard);
    ASSERT_TRUE(ViewTesting::sendPlcWord(setup.sim, setup.controller, 0x20));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return !wizard->button(QWizard::CancelButton)->isEnabled(); }));
    {
        QString title;
        TestSupport::ModalAnswer refused([&title](QWidget* box) {
            title = box->windowTitle();
            return TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Ok)(box);
        });
        wizard->close();
        EXPECT_TRUE(refused.wasAnswered());
        EXPECT_EQ(title, QStringLiteral("Closing not allowed"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(wizard.isNull());
    EXPECT_TRUE(wizard->isVisible());

    setup.controller->disconnectDevice();
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
}

} // namespace

namespace {

class DistortionWizardLasers : public ::testing::TestWithParam<int>
{
};

TEST_P(DistortionWizardLasers, CreateWarnsUnlessExactlyOneLaserIsActiveAndImportHidesTheWarning)
{
    const int lasers = GetParam();
    CWizardSetup setup;
    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    for (int i = 0; i < 2; ++i)
        tree.addDevice("LaserW", "W" + std::to_string(i), i < lasers);
    tree.add("drv.LaserW", "Classification", "VAR:STRING", QorSim::CSimValue::string("Laser"));
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_EQ(wizard.countActiveLaserDevices(), lasers);
    QWizardPage* intro = wizard.currentPage();
    QLabel* tooMany = intro->findChild<QLabel*>(QStringLiteral("lbl_warningTooManyLasers"));
    QLabel* none = intro->findChild<QLabel*>(QStringLiteral("lbl_warningNoLaserActive"));
    click(wizard, "rb_Create");
    EXPECT_EQ(tooMany->isVisible(), lasers > 1);
    EXPECT_EQ(none->isVisible(), lasers == 0);
    click(wizard, "rb_Import");
    EXPECT_FALSE(tooMany->isVisible());
    EXPECT_FALSE(none->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ActiveLasers, DistortionWizardLasers, ::testing::Values(0, 1, 2));

} // namespace
