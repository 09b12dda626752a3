// The correction viewer against the simulator: the dialog over a fetched grid.
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWidget.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPointMaterial.h"
#include "Veltrano3/wizard/viewer/SfcHorizontalPlaneSceneNode.h"
#include "Veltrano3/wizard/viewer/SfcVerticalPlaneSceneNode.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include "QorSim/DataCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "support/ControllerFixture.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds a small correction grid with computable values in the simulator, opens the viewer dialog
// over the connected controller and checks what it displays. The fixture packs the rawOf() figures
// into 16-bit words and connects before a test body runs, so a dialog can fetch the grid as it is
// constructed. The first test then compares planes, selection and fields with the same formula.
// The other two show the dialog and measure its laid-out widgets, so they depend on a real,
// exposed window.
constexpr int GridColumns = 5;
constexpr int GridRows = 3;
constexpr int GridPlanes = 2;

// Value k of sample (x, y, z) in raw units: k-th percent figure times 2^31 / 100.
qint32 rawOf(int x, int y, int z, int k)
{
    // Sample (4, 0, 0) gives 40 - 12.5 = 27.5 percent for k = 0, and (0, 1, 0) gives 3 - 12.5 =
    // -9.5. Over this grid the figures run from -32.5 to 35.5, so the scaled value fits a qint32.
    // Changing the formula also changes the literal texts expected in the selection test.
    const double percent = double(x * 10 + y * 3 - z * 20 + k) - 12.5;
    return qint32(std::lround(percent / 100.0 * 2147483648.0));
}

class CorrectionViewerDialogTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the simulator and the connection used below come
        // from it.
        CControllerTest::SetUp();
        std::vector<uint16_t> words;
        // The nesting sets the sample order: k runs fastest, then x, then y, then z. That makes 2
        // * 3 * 5 * 3 = 90 values, or 180 words.
        for (int z = 0; z < GridPlanes; ++z)
            for (int y = 0; y < GridRows; ++y)
                for (int x = 0; x < GridColumns; ++x)
                    for (int k = 0; k < 3; ++k) {
                        // The unsigned copy keeps the bit pattern of negative values, so the shift
                        // and the mask split it without sign extension. The high word goes first.
                        const quint32 value = quint32(rawOf(x, y, z, k));
                        words.push_back(uint16_t(value >> 16));
                        words.push_back(uint16_t(value & 0xFFFFu));
                    }
        // The bounds put columns 25 apart in X, from -50 to 50, which is where the coordinates
        // expected by the tests come from.
        sim.commands.data->setCorrectionGrid({GridColumns, GridRows, GridPlanes, 3},
                                             {-50.f, -25.f, -1.f, 50.f, 25.f, 1.f}, words, false);
        controller = connectedWithTree();
        // A fatal failure in SetUp() makes gtest skip the test body, so the tests use the pointer
        // without checking it.
        ASSERT_NE(controller, nullptr);
    }

    TLV_CAL::CAbstractSystemController* controller = nullptr;
};

// Follows one dialog from its unselected state through a selection, a wrap to the next row and a
// change of plane family. The steps build on each other, so their order matters.
TEST_F(CorrectionViewerDialogTest, LoadedGridFillsPlanesAndTheFieldsFollowTheSelection)
{
    CScanfieldCorrectionViewer viewer(nullptr, controller);
    CScanfieldCorrectionWidget* window = viewer.correctionWindow();
    // The form's size, taller where the right-hand column needs it.
    EXPECT_EQ(955, viewer.width());
    EXPECT_GE(viewer.height(), 673);
    EXPECT_EQ("Scan Field Correction Viewer", viewer.windowTitle());

    ASSERT_EQ(GridPlanes, window->zPlaneCount());
    ASSERT_EQ(GridColumns, window->xPlaneCount());
    ASSERT_EQ(GridRows, window->yPlaneCount());
    EXPECT_TRUE(window->planeContainer(CScanfieldCorrectionWidget::ZPlanes)->isEnabled());
    EXPECT_FALSE(window->planeContainer(CScanfieldCorrectionWidget::XPlanes)->isEnabled());
    EXPECT_FALSE(window->planeContainer(CScanfieldCorrectionWidget::YPlanes)->isEnabled());
    // A plane's own flag is separate from its container's: the first X and Y planes are enabled
    // although their containers are not.
    for (int i = 0; i < GridPlanes; ++i)
        EXPECT_EQ(i == 0, window->horizontalPlanes().at(i)->isEnabled()) << i;
    for (int i = 0; i < GridColumns; ++i)
        EXPECT_EQ(i == 0, window->xPlanes().at(i)->isEnabled()) << i;
    for (int i = 0; i < GridRows; ++i)
        EXPECT_EQ(i == 0, window->yPlanes().at(i)->isEnabled()) << i;
    // -1 stands for no selection in X and Y, while Z starts on plane 0, the one enabled above.
    EXPECT_EQ(-1, window->selectedX());
    EXPECT_EQ(-1, window->selectedY());
    EXPECT_EQ(0, window->selectedZ());
    // Nothing is highlighted before the operator selects.
    for (CSfcHorizontalPlaneSceneNode* plane : window->horizontalPlanes()) {
        EXPECT_EQ(-1, plane->pointMaterial()->xSelected());
        EXPECT_EQ(-1, plane->pointMaterial()->ySelected());
    }
    // Vertex y * xCount + x of plane z is sample (x, y, z), in percent.
    for (int z = 0; z < GridPlanes; ++z)
        for (int y = 0; y < GridRows; ++y)
            for (int x = 0; x < GridColumns; ++x)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(float(rawOf(x, y, z, k)) * 100.0f / 2147483648.0f,
                                window->horizontalPlanes().at(z)->vertexAt(y * GridColumns + x)[k], 1e-4f);

    auto* indexX = viewer.findChild<QSpinBox*>("spb_indexX");
    auto* indexY = viewer.findChild<QSpinBox*>("spb_indexY");
    auto* cartesianX = viewer.findChild<QLineEdit*>("led_cartesianX");
    auto* polarX = viewer.findChild<QLineEdit*>("led_polarX");
    // The pointers are used unchecked from here on, so a renamed widget has to end the test at
    // this line.
    ASSERT_TRUE(indexX && indexY && cartesianX && polarX);
    EXPECT_EQ(-1, indexX->value());
    EXPECT_EQ(-1, indexY->value());
    EXPECT_TRUE(cartesianX->text().isEmpty());
    EXPECT_FALSE(cartesianX->isEnabled());

    // Choosing a column while no row is selected also moves Y from -1 to row 0. Column 4 lies at
    // -50 + 4 * 25 = 50, and its first value is 27.5 percent.
    indexX->setValue(4);
    EXPECT_EQ(4, window->selectedX());
    EXPECT_EQ(0, window->selectedY());
    EXPECT_EQ("50.000", cartesianX->text());
    EXPECT_EQ("27.500", polarX->text());
    EXPECT_TRUE(cartesianX->isEnabled());
    // One past the last column: the first column of the next row.
    indexX->stepUp();
    EXPECT_EQ(0, window->selectedX());
    EXPECT_EQ(1, window->selectedY());
    EXPECT_EQ(0, indexX->value());
    EXPECT_EQ(1, indexY->value());
    EXPECT_EQ("-50.000", cartesianX->text());
    EXPECT_EQ("-9.500", polarX->text());
    // The highlight has to reach each horizontal plane, including the one that is not enabled at
    // the moment.
    for (CSfcHorizontalPlaneSceneNode* plane : window->horizontalPlanes()) {
        EXPECT_EQ(0, plane->pointMaterial()->xSelected());
        EXPECT_EQ(1, plane->pointMaterial()->ySelected());
    }

    auto* show = viewer.findChild<QComboBox*>("cbo_planeShow");
    auto* style = viewer.findChild<QComboBox*>("cbo_viewStyle");
    auto* number = viewer.findChild<QSpinBox*>("spb_planeNumber");
    ASSERT_TRUE(show && style && number);
    EXPECT_EQ("XY / Z = n", show->currentText());
    EXPECT_EQ("Dot", style->currentText());
    // Entry 0 selects the X planes, so the plane number ends at 5 - 1 = 4 and the view style is
    // locked. Entry 2 goes back to the Z planes, where the last number is 1.
    show->setCurrentIndex(0);
    EXPECT_FALSE(style->isEnabled());
    EXPECT_EQ(GridColumns - 1, number->maximum());
    EXPECT_TRUE(window->planeContainer(CScanfieldCorrectionWidget::XPlanes)->isEnabled());
    EXPECT_FALSE(window->planeContainer(CScanfieldCorrectionWidget::ZPlanes)->isEnabled());
    show->setCurrentIndex(2);
    EXPECT_TRUE(style->isEnabled());
    EXPECT_EQ(GridPlanes - 1, number->maximum());
}

} // namespace

namespace {

TEST_F(CorrectionViewerDialogTest, EveryControlOfTheRightColumnKeepsItsHeight)
{
    CScanfieldCorrectionViewer viewer(nullptr, controller);
    viewer.show();
    // Sizes are read only after the window is exposed, when the layout has been applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(955, viewer.width());
    EXPECT_GE(viewer.height(), 673);
    auto* right = viewer.findChild<QFrame*>("frm_right");
    ASSERT_NE(nullptr, right);
    // The search is recursive and also returns labels, containers and the inner parts of controls,
    // hence the two filters below.
    for (QWidget* control : right->findChildren<QWidget*>()) {
        if (!qobject_cast<QComboBox*>(control) && !qobject_cast<QAbstractSpinBox*>(control) &&
            !qobject_cast<QLineEdit*>(control) && !qobject_cast<QPushButton*>(control))
            continue;
        if (control->parentWidget() && qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
            continue; // a spin box's own line edit
        EXPECT_TRUE(control->isVisibleTo(&viewer)) << control->objectName().toStdString();
        // A column with too little room squeezes its controls below their minimum hint, which cuts
        // off their text.
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << control->objectName().toStdString();
    }
}

} // namespace

namespace {

// What an operator sees on opening the viewer: both exports whole, without
// scrolling, beside a 3D view that still shows the grid at a usable size.
TEST_F(CorrectionViewerDialogTest, BothExportsShowWholeBesideTheViewAtTheOpeningSize)
{
    CScanfieldCorrectionViewer viewer(nullptr, controller);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const QRect screen = viewer.screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, so the whole window must fit into the
    // usable screen area.
    EXPECT_TRUE(screen.contains(viewer.frameGeometry())) << "the viewer is larger than the screen";
    for (const char* name : {"pbn_exportToCSV", "pbn_exportToDST"}) {
        auto* button = viewer.findChild<QPushButton*>(name);
        ASSERT_NE(nullptr, button) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        // Clipped by a scrolled viewport or the dialog's edge, the region is smaller.
        EXPECT_EQ(QRegion(button->rect()), button->visibleRegion()) << name;
        // The button may sit several parents deep, so its rectangle is translated into dialog
        // coordinates before the comparison.
        const QRect inDialog(button->mapTo(&viewer, QPoint(0, 0)), button->size());
        EXPECT_TRUE(viewer.rect().contains(inDialog)) << name;
        EXPECT_GE(button->height(), button->sizeHint().height()) << name;
    }
    // Nothing shown is left to scroll to.
    for (QAbstractScrollArea* area : viewer.findChildren<QAbstractScrollArea*>()) {
        // Hidden scroll areas are passed over. For a visible one, equal minimum and maximum mean
        // that there is no vertical range to scroll.
        if (area->isVisible()) {
            EXPECT_EQ(area->verticalScrollBar()->minimum(), area->verticalScrollBar()->maximum());
        }
    }
    auto* view = viewer.findChild<QWidget*>("ScanfieldCorrectionContainer");
    ASSERT_NE(nullptr, view);
    // Of the opening width of 955 pixels this leaves at most 355 for everything beside the view.
    EXPECT_GE(view->width(), 600);
    EXPECT_GE(view->height(), 600);
}

} // namespace
