// The 3D and 2,5D roads of the correction wizard from the intro page to the
// save page against a simulated controller on a real X server, with the
// controller's calculations completing the focus and Z-mapping pages.
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionFixture.h"
#include "QorWidgets/charts/ChartWidget.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WizardSteps::click;
using WizardSteps::enterCell;
using WizardSteps::next;
using WizardSteps::widget;

const std::string kJob = "usr.job.SpecialJob.Testmark3D";

struct CRoad
{
    const char* name;
    const char* typeButton;
    const char* type;
    std::vector<int> pages;
    // The page whose Calculate derives the Z mapping, and its table's variable.
    int measurePage;
    const char* focusVariable;
};

class CorrectionRoadsGl : public ::testing::TestWithParam<CRoad>
{
};

// A picture of the wizard as the X server shows it, plot windows included.
void saveShot(QWidget& wizard, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/test-artefacts");
    QDir().mkpath(folder);
    QApplication::processEvents();
    QTest::qWait(300);
    const QRect frame = wizard.frameGeometry();
    const QPixmap shot = wizard.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name)) << name.toStdString();
}

// Every page keeps the wizard within a screen of 1024 x 768 (or the X
// server's, when smaller), and Back and Next on it once the wizard stands at
// the screen's top; the info window stands beside the wizard, not over it.
void expectOnASmallScreen(CDistortionWizard& wizard)
{
    const QRect free = wizard.screen()->availableGeometry();
    const QRect screen(free.topLeft(), free.size().boundedTo(QSize(1024, 768)));
    EXPECT_LE(wizard.frameGeometry().height(), screen.height());
    EXPECT_LE(wizard.frameGeometry().width(), screen.width());
    const QPoint stood = wizard.pos();
    wizard.move(wizard.x(), screen.top());
    QApplication::processEvents();
    for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton}) {
        QAbstractButton* button = wizard.button(which);
        if (!button->isVisible())
            continue;
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_LE(shown.bottom(), screen.bottom()) << button->text().toStdString();
    }
    QDialog* info = wizard.infoWindow();
    if (info->isVisible()) {
        EXPECT_FALSE(info->frameGeometry().intersects(wizard.frameGeometry()))
            << info->x() << " beside " << wizard.frameGeometry().right();
    }
    wizard.move(stood);
    // Table headers and the charts' axis labels whole.
    for (QTableView* table : wizard.currentPage()->findChildren<QTableView*>()) {
        QHeaderView* header = table->horizontalHeader();
        if (!table->isVisible() || !header->isVisible())
            continue;
        for (int column = 0; column < header->count(); ++column)
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << table->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
    for (CChartWidget* chart : wizard.currentPage()->findChildren<CChartWidget*>()) {
        const double tick = chart->referenceSize() * 0.01;
        EXPECT_GE(chart->xAxisHeight() * chart->referenceSize(),
                  tick + 3 + QFontMetrics(chart->xAxisFont()).height());
    }
}

// Types the angles into the current page's table, from its first row on.
void enterAngles(QWizard& wizard, const QStringList& angles)
{
    auto* view = wizard.currentPage()->findChild<QTableView*>(QStringLiteral("tableView"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), angles.size());
    const QModelIndex first = view->model()->index(0, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    ASSERT_EQ(view->currentIndex(), first);
    for (const QString& angle : angles) {
        ASSERT_NO_FATAL_FAILURE(enterCell(view, angle));
    }
}

// Clicks the current page's bound button `name` and waits until the
// controller has set its variable back.
void calculate(QWizard& wizard, const char* name)
{
    auto* button = wizard.currentPage()->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isVisible() && button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isChecked(); }));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return !button->isChecked(); }, 15000));
}

TEST_P(CorrectionRoadsGl, TheRoadRunsToTheSavePageWithTheControllersCalculations)
{
    const CRoad& road = GetParam();
    QorSim::CCorrectionFeatures features;
    features.modeChangeWithoutRestart = true;
    CWizardSetup setup(features);
    // The firmware sets up the focus tables with the light-path lengths of
    // its circles and planes.
    const std::string focus = "[Common]\nCount=3\nZmin=-100\nZmax=100\n\n[Length]\n1=240.000\n2=246.000\n"
                              "3=255.000\n\n[Angle]\n1=0.000\n2=0.000\n3=0.000\n";
    for (const char* variable : {"dev.dist_xy.m_zmd.zmp_text", "dev.dist_xy.m_zmd.zmv_text"})
        setup.sim.nodes->tree().setValue(variable, QorSim::CSimValue::string(focus));
    ASSERT_TRUE(setup.start());
    // The info window opens as on a first start.
    CVeltranoLifetimeManager::getOptions()->getDistortionWizardAutoOpenInfo()->setValue(true);
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(WizardSteps::show(wizard));
    QApplication::setActiveWindow(&wizard);
    std::vector<int> visited = {wizard.currentId()};
    QObject::connect(&wizard, &QWizard::currentIdChanged, [&visited](int id) { visited.push_back(id); });

    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    ASSERT_NO_FATAL_FAILURE(click(wizard, "rb_Create"));
    while (wizard.currentPage()->nextId() != -1 && visited.size() < 20) {
        const int id = wizard.currentId();
        {
            SCOPED_TRACE(id);
            saveShot(wizard, QStringLiteral("correction-%1-walk-%2.png").arg(QLatin1String(road.name)).arg(id));
            expectOnASmallScreen(wizard);
        }
        // Entering page 1 ends a special job; the operator takes longer than that.
        if (id == CDistortionWizard::Page_OpticalPath) {
            ASSERT_TRUE(unloaded.count() > 0 || unloaded.wait(15000));
        }
        if (id == CDistortionWizard::Page_CorrectionType) {
            ASSERT_NO_FATAL_FAILURE(WizardSteps::choose(wizard, road.typeButton));
        }
        if (id == CDistortionWizard::Page_InitFocusMeasure) {
            ASSERT_TRUE(calculateZMap(wizard));
        }
        if (id == road.measurePage) {
            ASSERT_NO_FATAL_FAILURE(enterAngles(wizard, {"30", "75", "150"}));
            ASSERT_NO_FATAL_FAILURE(calculate(wizard, "btn_calc"));
            EXPECT_EQ(setup.value("dev.dist_xy.m_zmd.zmap_text"),
                      QorSim::zMappingFromFocusText(setup.value(road.focusVariable)));
            saveShot(wizard, QStringLiteral("correction-%1-page-%2.png").arg(QLatin1String(road.name)).arg(id));
        }
        if (id == CDistortionWizard::Page_Focus2DMeasure && id != road.measurePage) {
            saveShot(wizard, QStringLiteral("correction-%1-page-%2.png").arg(QLatin1String(road.name)).arg(id));
        }
        if (id == CDistortionWizard::Page_ZMapping) {
            // The mapping that the controller derived from the measured angles.
            auto* view = wizard.currentPage()->findChild<QTableView*>(QStringLiteral("tableView"));
            ASSERT_EQ(view->model()->rowCount(), 3);
            EXPECT_EQ(view->model()->index(1, 0).data().toString(), QStringLiteral("246.000"));
            EXPECT_EQ(view->model()->index(1, 1).data().toString(), QStringLiteral("-58.333"));
            saveShot(wizard, QStringLiteral("correction-%1-page-17.png").arg(QLatin1String(road.name)));
            ASSERT_NO_FATAL_FAILURE(calculate(wizard, "btn_apply"));
            EXPECT_EQ(setup.value("dev.dist_xy.calcStatus"), QorSim::kZMappingApplyDone);
        }
        QAbstractButton* button = wizard.button(QWizard::NextButton);
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([button] { return button->isVisible() && button->isEnabled(); }))
            << "page " << id;
        WizardSteps::CModalBoxes boxes;
        ASSERT_NO_FATAL_FAILURE(next(wizard));
        ASSERT_TRUE(boxes.shown().isEmpty()) << "page " << id << " asked " << boxes.shown().first().first.toStdString();
        ASSERT_NE(wizard.currentId(), id);
    }
    EXPECT_EQ(visited, road.pages);
    EXPECT_EQ(setup.correctionType(), road.type);
    EXPECT_EQ(wizard.currentId(), int(CDistortionWizard::Page_SaveCorrection));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CorrectionRoadsGl,
    ::testing::Values(CRoad{"3D", "rb_3D", "3D cartesian field correction",
                            {0, 1, 2, 3, 8, 9, 4, 10, 13, 12, 14, 15, 17, 7},
                            CDistortionWizard::Page_3DFocusTestmarkMeasure, "dev.dist_xy.m_zmd.zmv_text"},
                      CRoad{"25D", "rb_3DflatField", "3D cartesian with flat field lens",
                            {0, 1, 2, 3, 8, 9, 4, 10, 13, 12, 17, 7}, CDistortionWizard::Page_Focus2DMeasure,
                            "dev.dist_xy.m_zmd.zmp_text"}),
    [](const ::testing::TestParamInfo<CRoad>& info) { return std::string(info.param.name); });

} // namespace
