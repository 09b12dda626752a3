// The improve road by clicks on a real X server against a simulated
// controller: the warning page, the improve test mark marked by the
// controller, a measured delta typed into the grid and Calculate, then the
// save page; closing the wizard takes its private folder along.
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/DataCommands.h"
#include "QorSim/FrameLog.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/IImproveDistortionHelper.h"
#include "Veltrano3/wizard/ImproveMeasurePage.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableWidget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using WizardSteps::click;
using WizardSteps::next;
using WizardSteps::widget;

QorSim::CCorrectionFeatures improveFeatures()
{
    QorSim::CCorrectionFeatures features;
    features.improve = true;
    return features;
}

} // namespace

TEST(ImproveFlowGl, TheImproveRoadRunsByClicksAndClosingRemovesTheWizardsFiles)
{
    CWizardSetup setup(improveFeatures());
    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    const auto correction = QorSim::installCorrectionCommands(
        setup.sim.simulator, std::shared_ptr<QorSim::CNodeTree>(setup.sim.nodes, &tree), setup.sim.commands.session);
    setup.sim.commands.data->setXmlText(QorSim::correctionXml());
    ASSERT_TRUE(setup.start());

    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_NO_FATAL_FAILURE(WizardSteps::show(*wizard));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.data()));
    auto* helper = qobject_cast<IImproveDistortionHelper*>(wizard.data());
    ASSERT_NE(helper, nullptr);

    // Intro: Improve leads over the warning to the test mark.
    ASSERT_NO_FATAL_FAILURE(click(*wizard, "rb_Improve"));
    ASSERT_NO_FATAL_FAILURE(next(*wizard));
    ASSERT_EQ(wizard->currentId(), int(CDistortionWizard::Page_ImproveWarning));
    ASSERT_NO_FATAL_FAILURE(next(*wizard));
    ASSERT_EQ(wizard->currentId(), int(CDistortionWizard::Page_ImproveTestmark));

    // The test mark: the job's grid shows, Start marks it.
    auto* lines = widget<QSpinBox>(*wizard, CDistortionWizard::Page_ImproveTestmark, "QorSimpleIntSpinBox_1");
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([lines] { return lines->value() == 57; }, 10000)) << lines->value();
    auto* start = widget(*wizard, CDistortionWizard::Page_ImproveTestmark, "QorJobStart_1")->findChild<QPushButton*>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([start] { return start->isEnabled(); }));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(setup.sim.simulator.frames().waitForCommand("MarkStart", std::chrono::milliseconds(15000)));
    // The program sees the job run and end; the wizard cannot close while it runs.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.controller->isJobActive(); }));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !setup.controller->isJobActive() && start->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(next(*wizard));
    ASSERT_EQ(wizard->currentId(), int(CDistortionWizard::Page_ImproveMeasure));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return wizard->backupState() == CDistortionWizard::BackupSaved; }, 10000));

    // The measurement: one delta typed into the grid enables Calculate.
    auto* page = qobject_cast<CImproveMeasurePage*>(wizard->currentPage());
    ASSERT_NE(page, nullptr);
    CImproveMeasureTableModel* model = page->gridModel();
    ASSERT_EQ(model->getDimension(), 57);
    auto* calculate = page->findChild<QPushButton*>(QStringLiteral("btn_calc"));
    ASSERT_NE(calculate, nullptr);
    EXPECT_FALSE(calculate->isEnabled());
    EXPECT_FALSE(wizard->button(QWizard::BackButton)->isVisible());
    auto* table = page->findChild<CImproveMeasureTableWidget*>();
    ASSERT_NE(table, nullptr);
    const QModelIndex cell = model->index(2 + 3, 4);
    QApplication::setActiveWindow(wizard.data());
    table->setFocus(Qt::OtherFocusReason);
    // A new current cell opens its editor.
    table->setCurrentIndex(cell);
    QAbstractSpinBox* editor = nullptr;
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        editor = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
        return editor && editor->isVisible();
    }));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0.125"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return calculate->isEnabled(); }));
    EXPECT_FLOAT_EQ(model->data(cell, Qt::EditRole).toFloat(), 0.125f);

    QSignalSpy finished(page, &CImproveMeasurePage::calculationFinished);
    QTest::mouseClick(calculate, Qt::LeftButton);
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000));
    EXPECT_TRUE(finished.front().front().toBool());
    EXPECT_EQ(correction->concatenations().size(), 1u);
    EXPECT_FALSE(calculate->isEnabled());
    const QString zedFile = helper->getExtrapolationFileName();
    const QString backupFile = helper->getBackupFileName();
    EXPECT_TRUE(QFileInfo::exists(zedFile));
    EXPECT_TRUE(QFileInfo::exists(backupFile));
    EXPECT_EQ(QFileInfo(zedFile).absolutePath(), QFileInfo(backupFile).absolutePath());

    // Applied: Next goes on to the save page without a question.
    ASSERT_NO_FATAL_FAILURE(next(*wizard));
    EXPECT_EQ(wizard->currentId(), int(CDistortionWizard::Page_SaveCorrection));

    const QString folder = QFileInfo(zedFile).absolutePath();
    // The pages' button layout leaves Close out: Escape closes the wizard,
    // once the user agrees to lose what was entered.
    QApplication::setActiveWindow(wizard.data());
    {
        TestSupport::ModalAnswer close(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::Yes));
        QTest::keyClick(wizard.data(), Qt::Key_Escape);
        EXPECT_TRUE(close.wasAnswered());
    }
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(zedFile));
    EXPECT_FALSE(QFileInfo::exists(backupFile));
    EXPECT_FALSE(QFileInfo::exists(folder));
}
