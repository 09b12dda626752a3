// The focus test-mark pages of the 2,5D and 3D roads and their drawings:
// the drawings painted into images, the pages against a simulated controller.
#include "support/BridgeFixture.h"
#include "support/PaintedPixels.h"
#include "wizard/WizardSetup.h"

#include "QorSim/FrameLog.h"
#include "QorSim/NodeTree.h"
#include "QorWidgets/simple/QorSimpleDoubleSpinBox.h"
#include "QorWidgets/simple/QorSimpleIntSpinBox.h"
#include "TestSupport/ModalAnswer.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/wizard/AbstractWizardPage.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/Focus2DTestmarkGraphics.h"
#include "Veltrano3/wizard/InitFocusMeasureGraphics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- pixels

using PaintedPixels::red;
using PaintedPixels::dark;
using PaintedPixels::white;

// The drawing need not be shown: render() paints it straight into the image. The fixed size makes
// the pixel coordinates in the tests hold, and the transparent fill replaces the undefined memory
// a new QImage starts with.
QImage paint400(QWidget& drawing)
{
    drawing.setFixedSize(400, 400);
    QImage image(drawing.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    drawing.render(&image);
    return image;
}

// Whether a pixel of the 3 × 3 square around `p` is such.
bool near(const QImage& image, QPoint p, const std::function<bool(QRgb)>& such)
{
    // Lines and curves may land a pixel beside the computed point, through rounding or smoothing,
    // so one hit among the nine pixels is enough. Pixels outside the image are skipped, and a
    // point wholly outside gives false.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && such(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

// Asks near() for a counterexample: if no pixel of the square fails the test, they all pass it. A
// point wholly outside the image has no counterexample either and gives true, so callers must pass
// points inside.
bool allNearPixels(const QImage& image, QPoint p, const std::function<bool(QRgb)>& such)
{
    return !near(image, p, [&such](QRgb pixel) { return !such(pixel); });
}

// Whether a pixel on the line from `from` to `to` (horizontal or vertical) is dark.
bool darkOnLine(const QImage& image, QPoint from, QPoint to)
{
    // Each comparison yields 0 or 1, so the differences are the signs of the direction. From (34,
    // 100) to (34, 120) the step is (0, 1).
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    // The loop ends one step past `to`, so both ends are looked at: 21 pixels for 100 to 120. With
    // `from` equal to `to` the step is zero and nothing is looked at; a slanted line that is not
    // at 45° would never meet its end.
    for (QPoint p = from; p != to + step; p += step)
        if (dark(image.pixel(p)))
            return true;
    return false;
}

// ---- preliminary focus drawing: centre (199, 199), circles of 80 and 140

const QPoint kInitFocusCentre(199, 199);

// A point at `degrees` counter-clockwise from 3 o'clock, `radius` from the centre.
QPoint onScreen(double degrees, double radius)
{
    // The standard functions take radians. The sine is subtracted below because y grows downwards
    // on the screen. For 20° and radius 80 the point is (199 + 75.2, 199 - 27.4), cut to (274,
    // 171); the 3 × 3 square of near() takes up what the cut loses.
    const double radians = degrees * M_PI / 180.0;
    return QPoint(int(kInitFocusCentre.x() + radius * std::cos(radians)),
                  int(kInitFocusCentre.y() - radius * std::sin(radians)));
}

// One highlight of the drawing: the flag that switches it on and a point that turns red with it
// and stays free of red under the other flags.
struct CHighlight
{
    const char* name;
    // A pointer to the member rather than a value, so that one loop can set the flag on a fresh
    // drawing and also compare two cases by their flags.
    bool CInitFocusMeasureGraphics::*flag;
    QPoint red;
};

TEST(FocusDrawings, TheHighlightMarksTheFocusedItemInRedAndNothingElse)
{
    // The radius points lie on the lines from the centre, 30 pixels to its right and 60 above it.
    // The angle points lie at 20° on the circles of 80 and 140, which is between 3 o'clock and the
    // angle of 90° set below.
    const std::vector<CHighlight> cases = {
        {"inner radius", &CInitFocusMeasureGraphics::m_highlightInnerRadius, QPoint(229, 199)},
        {"outer radius", &CInitFocusMeasureGraphics::m_highlightOuterRadius, QPoint(199, 139)},
        {"inner angle", &CInitFocusMeasureGraphics::m_highlightInnerAngle, onScreen(20, 80)},
        {"outer angle", &CInitFocusMeasureGraphics::m_highlightOuterAngle, onScreen(20, 140)}};
    for (const CHighlight& lit : cases) {
        // A new drawing for each case, so that no flag of the case before stays lit.
        CInitFocusMeasureGraphics drawing;
        drawing.setInnerAngle(90);
        drawing.setOuterAngle(90);
        drawing.*lit.flag = true;
        const QImage image = paint400(drawing);
        // Looks at all four points for each lit flag. With the inner radius lit, (229, 199) must
        // show red and the other three must not, so a highlight that spreads to a neighbouring
        // item fails as well.
        for (const CHighlight& other : cases)
            EXPECT_EQ(near(image, other.red, red), other.flag == lit.flag) << lit.name << " lit, at " << other.name;
    }
}

// An angle with the directions where the big dots must be and where they must be missing. For 90°
// the big dots lie at 90 + 45 = 135 and 90 - 45 = 45, and the opposite directions -45 and -135
// must be blank.
struct CAngleDots
{
    float angle;
    std::vector<double> bigDots;   // directions, counter-clockwise from 3 o'clock
    std::vector<double> noBigDots;
};

TEST(FocusDrawings, TheDotsTurnCounterClockwiseWithTheAngleFromThreeOClock)
{
    // The biggest dots lie 45° to either side of the angle's smallest dot.
    const std::vector<CAngleDots> cases = {{0, {45, -45}, {135, -135}},
                                           {90, {135, 45}, {-45, -135}},
                                           {-90, {-45, -135}, {45, 135}}};
    for (const CAngleDots& c : cases) {
        CInitFocusMeasureGraphics drawing;
        drawing.setOuterAngle(c.angle);
        const QImage image = paint400(drawing);
        // Radius 137 lies just inside the circle of 140. All nine pixels must be dark, which a
        // thin line or a small dot passing there would not achieve.
        for (double direction : c.bigDots)
            EXPECT_TRUE(allNearPixels(image, onScreen(direction, 137), dark)) << c.angle << " at " << direction;
        // These checks catch a drawing that turns the wrong way: mirrored, the dots for 90° would
        // lie at -45 and -135.
        for (double direction : c.noBigDots)
            EXPECT_TRUE(allNearPixels(image, onScreen(direction, 137), white)) << c.angle << " at " << direction;
    }
}

// ---- 2D focus drawing

// An outlined circle in the square of `size` at `topLeft`, white inside.
::testing::AssertionResult circleAt(const QImage& image, QPoint topLeft, int size, bool whiteInside = true)
{
    // Integer division: a size of 27 gives 13. For the square at (21, 350) the four outermost
    // points are then (34, 350), (34, 377), (21, 363) and (48, 363).
    const int half = size / 2;
    const QPoint extremes[] = {topLeft + QPoint(half, 0), topLeft + QPoint(half, size), topLeft + QPoint(0, half),
                               topLeft + QPoint(size, half)};
    // The outline is looked for at its top, bottom, left and right only. A circle of another size
    // or place misses at least one of them by more than the pixel near() allows.
    for (const QPoint& p : extremes)
        if (!near(image, p, dark))
            return ::testing::AssertionFailure() << "no outline at " << p.x() << "," << p.y();
    // One white pixel is enough here, because the vertical axis can run through this very point:
    // for the circle at (21, 350) it is (34, 346), on the axis at x = 34.
    if (!near(image, topLeft + QPoint(half, -4), white))
        return ::testing::AssertionFailure() << "drawn above " << topLeft.x() << "," << topLeft.y();
    // Callers pass false for `whiteInside` where the axes cross in the circle's centre and make it
    // dark.
    if (whiteInside && !allNearPixels(image, topLeft + QPoint(half, half), white))
        return ::testing::AssertionFailure() << "not white inside " << topLeft.x() << "," << topLeft.y();
    return ::testing::AssertionSuccess();
}

TEST(FocusDrawings, TheDefaultPatternShowsFourCirclesAlongTheDiagonalWithTheAxesThroughTheFirst)
{
    CFocus2DTestmarkGraphics drawing;
    const QImage image = paint400(drawing);
    EXPECT_TRUE(circleAt(image, QPoint(21, 350), 27, false));
    for (const QPoint& topLeft : {QPoint(60, 310), QPoint(100, 271), QPoint(140, 231)})
        EXPECT_TRUE(circleAt(image, topLeft, 27));
    // The fifth circle is not marked.
    EXPECT_TRUE(allNearPixels(image, QPoint(179 + 13, 192), white));
    // The axes cross in the first circle's centre (34, 363).
    EXPECT_TRUE(darkOnLine(image, QPoint(34, 100), QPoint(34, 120)));
    // The fourth circle ends at x = 140 + 27 = 167, so a dark pixel from x = 200 on can only come
    // from the axis. The line looked at on the vertical axis likewise lies well above the circles.
    EXPECT_TRUE(darkOnLine(image, QPoint(200, 363), QPoint(220, 363)));
    // At the left edge there must be no axis here; that is its place when no circle is marked, as
    // the next test shows.
    EXPECT_FALSE(darkOnLine(image, QPoint(0, 100), QPoint(0, 120)));
}

TEST(FocusDrawings, PatternsOfOtherSizesAndCounts)
{
    {
        // All of nine at full size: touching circles from corner to corner.
        CFocus2DTestmarkGraphics drawing;
        // From (8, 337) to (311, 34) there are eight steps of 303 / 8 = 37.9 pixels in x and in y.
        // Along the diagonal that is 37.9 × √2 = 53.6, about the diameter of 53, so the circles
        // just touch.
        drawing.setCirclesToMark(9);
        drawing.setCircleSize(100.0);
        const QImage image = paint400(drawing);
        EXPECT_TRUE(circleAt(image, QPoint(8, 337), 53, false));
        // The last circle is checked with a white inside, since the axes cross only in the first
        // one.
        EXPECT_TRUE(circleAt(image, QPoint(311, 34), 53));
    }
    {
        // None marked: the axes pass through the top-left corner.
        CFocus2DTestmarkGraphics drawing;
        drawing.setCirclesToMark(0);
        const QImage image = paint400(drawing);
        EXPECT_TRUE(darkOnLine(image, QPoint(0, 100), QPoint(0, 120)));
        EXPECT_TRUE(darkOnLine(image, QPoint(100, 0), QPoint(120, 0)));
        // Without this check a drawing with axes in both places would pass: x = 34 is where the
        // vertical axis stands in the default pattern.
        EXPECT_FALSE(darkOnLine(image, QPoint(34, 100), QPoint(34, 120)));
    }
    {
        // One circle: no gap to share out, the circle touches the corner's edges.
        CFocus2DTestmarkGraphics drawing;
        // A pattern of one circle has no distance between neighbours, so a layout that divides by
        // the number of gaps would divide by zero. A point of the outline at the expected place
        // shows that the layout copes with this.
        drawing.setNumberOfCircles(1);
        drawing.setCirclesToMark(1);
        const QImage image = paint400(drawing);
        EXPECT_TRUE(near(image, QPoint(171, 226), dark));
    }
}

// ---- pages against the simulated controller

const std::string kFocusJob = "usr.job.SpecialJob.Testmark3D";

QorSim::CCorrectionFeatures threeDimensional()
{
    QorSim::CCorrectionFeatures features;
    // The tests of the pages below all start the simulated controller with this feature switched
    // on; the other features keep their defaults.
    features.modeChangeWithoutRestart = true;
    return features;
}

// Shows the wizard as the active window, so that typed keys reach it.
void showActive(CDistortionWizard& wizard)
{
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // it, and the other void helpers with ASSERT, in ASSERT_NO_FATAL_FAILURE; without that the
    // test would run on with a wizard that is not ready.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isSpecialJobMachineRunning(); }));
}

using WizardSteps::click;
using WizardSteps::next;
using WizardSteps::widget;
using WizardSteps::typeInto;

// Create a 3D correction up to the head page, with the special job loaded
// and named by every page.
void createUpToTheHeadPage(CDistortionWizard& wizard)
{
    // Both spies are made before the first click, because they count only signals sent while they
    // exist.
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    click(wizard, "rb_Create");
    next(wizard);
    ASSERT_TRUE(unloaded.wait(15000));
    next(wizard);
    click(wizard, "rb_3D");
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 3);
    // The job may have been loaded while the clicks above were still being handled.
    // QSignalSpy::wait() waits for a further signal, so the count is asked first; otherwise a
    // signal that had already come would cost the whole 15 seconds and fail the test.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(15000));
    auto* page = qobject_cast<CAbstractWizardPage*>(wizard.page(9));
    // Page 9 has not been shown yet, but it must already know the job's name, since the tests go
    // on to it and its variables lie below that job.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([page] { return !page->getBaseJob().isEmpty(); }));
    // The job's variables reach the program after the job.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] {
        // One variable of the volume pattern and the trigger of the calculation are waited for by
        // name, as the tests of pages 14 and 9 depend on them. Passing this point early would
        // leave, for example, CTriggerFall without a node to listen to.
        TLV_CAL::CAbstractSystemController* controller = wizard.getController();
        return controller->getNode(QString::fromStdString(kFocusJob + "..zVolume.continue"))
               && controller->getNode(QString::fromStdString(kFocusJob + "..zCircles.calculate"));
    }));
}

// Shows a page of the road at once, as the wizard does when it is reached.
void jumpTo(CDistortionWizard& wizard, int id)
{
    // QWizard::restart() clears the history and shows the start page. The page is thus entered as
    // if for the first time, without the pages before it, and back() has no earlier page to return
    // to.
    wizard.setStartId(id);
    wizard.restart();
    ASSERT_EQ(wizard.currentId(), id);
}

// Types into a bound box; the controller takes the value and announces it.
::testing::AssertionResult typeAccepted(CWizardSetup& setup, QAbstractSpinBox* box, const QString& text,
                                        const std::string& path)
{
    // Earlier writes are forgotten first; otherwise a former write of the same text to the same
    // path would count as the answer to this typing.
    setup.firmware->clearWrites();
    typeInto(box, text);
    // The comparison is by text, so `text` must be spelled as the program writes the number: "45",
    // not "45.0".
    if (!TLV_CAL_Tests::waitUntil([&] { return setup.wrote(path, text.toStdString()); }))
        return ::testing::AssertionFailure() << path << " did not get " << text.toStdString();
    // The echo a real change would bring. Pages react to the controller's announcement too, so the
    // tests look at their messages and colours only after it.
    setup.sim.nodes->notifyModified(path);
    return ::testing::AssertionSuccess();
}

// The simulated controller changes a variable and announces it.
void controllerSets(CWizardSetup& setup, const std::string& path, const QorSim::CSimValue& value)
{
    // The value must be in the tree before it is announced, or the program could fetch the old
    // one.
    setup.sim.nodes->tree().setValue(path, value);
    setup.sim.nodes->notifyModified(path);
}

// The program's view of a variable.
QString programValue(CWizardSetup& setup, const std::string& path)
{
    // This is the value that has reached the program, whereas setup.value() reads the simulated
    // controller. Waiting on it tells that a change has made the whole way. A missing node, or one
    // that is not a variable, gives an empty string.
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(setup.controller->getNode(QString::fromStdString(path)));
    return variable ? variable->getValueAsString() : QString();
}

// Records (and refuses) every modal dialog that opens while it lives.
class CModalWatch
{
public:
    // A modal dialog runs its own event loop and holds up the caller, for example next(). The
    // timer still fires inside that loop, so the dialog is seen and refused and the test goes on
    // instead of hanging.
    CModalWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Only message boxes leave their title in the list; other dialogs are refused
                // without an entry.
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    m_titles << box->windowTitle();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        m_timer.start(20);
    }
    QStringList titles() const { return m_titles; }

private:
    QTimer m_timer;
    QStringList m_titles;
};

// Sees the program deliver the fall of the calculation trigger, after the
// page's own watch (made before this one) has read it.
class CTriggerFall
{
public:
    explicit CTriggerFall(CWizardSetup& setup)
    {
        const std::string path = kFocusJob + "..zCircles.calculate";
        auto* node = qobject_cast<TLV_CAL::CVariableNode*>(setup.controller->getNode(QString::fromStdString(path)));
        // Without the node nothing is connected, and wait() returns false after its 15 seconds.
        if (node)
            m_connection = QObject::connect(node, &TLV_CAL::CVariableNode::nodeValueChanged, [this, node, &setup, path] {
                // The FALSE counts only when the program and the simulated controller agree on it,
                // so that a program value lagging behind the controller is not taken for the end.
                if (node->getValueAsString() == QLatin1String("FALSE") && setup.value(path) == "FALSE")
                    m_seen = true;
            });
    }
    // The node belongs to the controller and can outlive this object. The connected lambda holds
    // `this`, so it must be cut off before the object goes.
    ~CTriggerFall() { QObject::disconnect(m_connection); }
    bool wait() { return TLV_CAL_Tests::waitUntil([this] { return m_seen; }, 15000); }
    // The mark stays set after the first fall. It must be cleared before the next calculation is
    // started, or wait() would return at once.
    void reset() { m_seen = false; }

private:
    QMetaObject::Connection m_connection;
    bool m_seen = false;
};

// Clicks Calculate on page 9 and waits for the trigger and the firmware's Z map.
::testing::AssertionResult calculatedZMap(CWizardSetup& setup, QWizard& wizard)
{
    // The result is kept until the write has been checked, so that the message tells apart a click
    // that wrote nothing from a calculation after which Next stayed disabled. A TRUE written
    // earlier would count as well, so a repeated calculation needs clearWrites() before it.
    const bool enabled = calculateZMap(wizard);
    if (!TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kFocusJob + "..zCircles.calculate", "TRUE"); }))
        return ::testing::AssertionFailure() << "Calculate wrote nothing";
    if (!enabled)
        return ::testing::AssertionFailure() << "no Z map: " << setup.value("dev.dist_xy.m_rtz2.hasZMap");
    return ::testing::AssertionSuccess();
}

TEST(FocusPages, ThePreliminaryTestMarkSetsItsModeBindsItsPatternAndWaitsForTheJob)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    setup.firmware->clearWrites();
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 8);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..mode") == "Z Circles"; }));

    // The pattern's boxes write their variables.
    auto* inner = widget<QorSimpleDoubleSpinBox>(wizard, 8, "adsb_innerRadius");
    auto* dots = widget<QorSimpleIntSpinBox>(wizard, 8, "aisb_dotsPerCircle");
    // Typing into a box that is not yet bound to its variable would write nothing, so the test
    // waits for the connections first.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return inner->consumer()->isConnected() && dots->consumer()->isConnected(); }));
    typeInto(inner, QStringLiteral("25.5"));
    typeInto(widget<QorSimpleDoubleSpinBox>(wizard, 8, "adsb_outerRadius"), QStringLiteral("45"));
    typeInto(dots, QStringLiteral("72"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.m_rtz2.ar0", "25.5"); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.m_rtz2.ar1", "45"); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote(kFocusJob + "..dpm", "72"); }));

    // An inner circle beyond the outer one is refused with the reason until mended.
    auto* problem = widget<QLabel>(wizard, 8, "lab_patternProblem");
    ASSERT_NE(problem, nullptr);
    auto* outer = widget<QorSimpleDoubleSpinBox>(wizard, 8, "adsb_outerRadius");
    // The inner radius is still 25.5 from above, so an outer radius of 10 makes the pattern
    // impossible. The page must then show the reason, disable the start and report itself
    // incomplete, which also holds back Next.
    ASSERT_TRUE(typeAccepted(setup, outer, QStringLiteral("10"), "dev.dist_xy.m_rtz2.ar1"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return problem->isVisibleTo(wizard.currentPage()); }));
    EXPECT_TRUE(problem->text().endsWith(QLatin1String("cannot be more than Outer circle radius (10.000).")))
        << problem->text().toStdString();
    EXPECT_FALSE(widget(wizard, 8, "QorJobStart_1")->isEnabled());
    EXPECT_FALSE(wizard.currentPage()->isComplete());
    // With 45 the inner 25.5 fits again, and the refusal must go without the page being entered
    // anew.
    ASSERT_TRUE(typeAccepted(setup, outer, QStringLiteral("45"), "dev.dist_xy.m_rtz2.ar1"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !problem->isVisibleTo(wizard.currentPage()); }));
    EXPECT_TRUE(widget(wizard, 8, "QorJobStart_1")->isEnabled());

    // The links open the wizard's windows while the page is shown.
    emit widget<QLabel>(wizard, 8, "lbl_lineparDefaultPen")->linkActivated(QStringLiteral("Linepar"));
    ASSERT_NE(wizard.lineParWindow(), nullptr);
    EXPECT_TRUE(wizard.lineParWindow()->isVisible());
    wizard.closeLineParWindow();

    // Next waits for the end of the job.
    setup.run->setDuration(std::chrono::milliseconds(1000));
    // The named widget is a frame around the real button, so the click has to go to the push
    // button inside it.
    auto* start = widget(wizard, 8, "QorJobStart_1")->findChild<QPushButton*>();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([start] { return start->isEnabled(); }));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !wizard.button(QWizard::NextButton)->isEnabled(); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return wizard.button(QWizard::NextButton)->isEnabled(); }));

    // Page 4 leaves its own mode; page 8 writes its mode again when it is shown again.
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 9);
    // Next on page 9 stays disabled until there is a Z map, so the calculation is needed merely to
    // reach page 4.
    ASSERT_TRUE(calculatedZMap(setup, wizard));
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 4);
    // Waiting for "Squares" gives the later check its meaning: otherwise "Z Circles" could still
    // be the value from the first visit to page 8.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..mode") == "Squares"; }));
    wizard.back();
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 8);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..mode") == "Z Circles"; }))
        << setup.value(kFocusJob + "..mode");

    // Left, the page's links open nothing.
    next(wizard);
    emit widget<QLabel>(wizard, 8, "lbl_lineparDefaultPen")->linkActivated(QStringLiteral("Linepar"));
    // Either the window is gone or it exists but is hidden; both count as not opened.
    EXPECT_FALSE(wizard.lineParWindow() && wizard.lineParWindow()->isVisible());
}

TEST(FocusPages, TheMeasurementPageFollowsTheZMapAndAsksBeforeLeavingAnUncalculatedEdit)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 9);
    QAbstractButton* nextButton = wizard.button(QWizard::NextButton);
    EXPECT_FALSE(nextButton->isEnabled());
    // Made only now, after page 9 has been entered, so that it hears the trigger after the page
    // does.
    CTriggerFall fall(setup);

    // Calculate: the firmware's Z map enables Next, and leaving asks nothing.
    ASSERT_TRUE(calculatedZMap(setup, wizard));
    // Next can be enabled before the page has seen the trigger fall. Leaving earlier could still
    // bring up the question, so the end is waited for.
    ASSERT_TRUE(fall.wait());
    EXPECT_EQ(setup.value("dev.dist_xy.m_rtz2.hasZMap"), "TRUE");
    {
        // Should the question appear after all, the watch refuses it and notes its title. The test
        // then fails with that title instead of hanging in the open box.
        CModalWatch watch;
        next(wizard);
        EXPECT_EQ(wizard.currentId(), 4);
        EXPECT_TRUE(watch.titles().isEmpty()) << watch.titles().join(',').toStdString();
    }
    wizard.back();
    ASSERT_EQ(wizard.currentId(), 9);

    // A typed angle without Calculate: No stays, Yes goes on to page 4.
    const std::string trigger = kFocusJob + "..zCircles.calculate";
    auto* angle = widget<QorSimpleDoubleSpinBox>(wizard, 9, "adsb_innerFocus");
    typeInto(angle, QStringLiteral("30"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.wrote("dev.dist_xy.m_rtz2.fa0", "30"); }));
    // No has to come first, because Yes leaves the page and there would be nothing left to ask.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        // Prepared before next(), which does not return while the box is open. Returning false
        // leaves a modal that is not the expected question unanswered.
        TestSupport::ModalAnswer box([answer](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            if (!question || question->windowTitle() != QLatin1String("Continue to next page?"))
                return false;
            question->button(answer)->click();
            return true;
        });
        next(wizard);
        EXPECT_TRUE(box.wasAnswered());
        EXPECT_EQ(wizard.currentId(), answer == QMessageBox::Yes ? 4 : 9);
    }
    wizard.back();

    // The controller's change of a measured value during the calculation asks
    // again; the calculation's end clears it.
    setup.firmware->setCalculationTime(std::chrono::milliseconds(4000));
    setup.firmware->clearWrites();
    fall.reset();
    QTest::mouseClick(widget<QPushButton>(wizard, 9, "btn_calc"), Qt::LeftButton);
    // The program itself must have seen TRUE. Otherwise the change below could reach the page
    // before the calculation has begun in its eyes.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return programValue(setup, trigger) == QLatin1String("TRUE"); }));
    controllerSets(setup, "dev.dist_xy.m_rtz2.fa1", QorSim::CSimValue::real32(12.0f));
    // The box showing 12 proves that the change has arrived; only then is the question certain to
    // be due.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return std::abs(widget<QorSimpleDoubleSpinBox>(wizard, 9, "adsb_outerFocus")->value() - 12.0) < 1e-6; }));
    {
        TestSupport::ModalAnswer no(TestSupport::ModalAnswer::messageBoxButton(QMessageBox::No));
        next(wizard);
        EXPECT_TRUE(no.wasAnswered());
        EXPECT_EQ(wizard.currentId(), 9);
    }
    // The end of the calculation alone must clear the pending question: nothing is typed or
    // clicked between this and the next attempt to leave.
    ASSERT_TRUE(fall.wait());
    {
        CModalWatch watch;
        next(wizard);
        EXPECT_EQ(wizard.currentId(), 4);
        EXPECT_TRUE(watch.titles().isEmpty()) << watch.titles().join(',').toStdString();
    }
}

TEST(FocusPages, TabbingThroughTheMeasuredValuesMovesTheHighlightAndTheAnglesTurnTheDrawing)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 9);
    auto* drawing = widget<CInitFocusMeasureGraphics>(wizard, 9, "widget");
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->size(), QSize(400, 400));
    auto* outerAngle = widget<QorSimpleDoubleSpinBox>(wizard, 9, "adsb_outerFocus");
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([outerAngle] { return outerAngle->consumer()->isConnected(); }));
    // The two angles get opposite signs, so that a mix-up of inner and outer would show. Both
    // numbers are exact as floats, which allows the plain comparison below.
    controllerSets(setup, "dev.dist_xy.m_rtz2.fa1", QorSim::CSimValue::real32(90.0f));
    controllerSets(setup, "dev.dist_xy.m_rtz2.fa0", QorSim::CSimValue::real32(-90.0f));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [drawing] { return drawing->m_outerAngle == 90.0f && drawing->m_innerAngle == -90.0f; }));

    // Activation focuses the inner radius; Tab follows the form's order. The
    // info window took the keyboard when it opened.
    wizard.closeInfo();
    QApplication::setActiveWindow(&wizard);
    // As the inner angle is now -90°, its point moves below the centre line: onScreen(-20, 80) is
    // (274, 226). The outer angle stays above it, at (330, 151).
    const std::vector<std::pair<const char*, QPoint>> order = {{"inner radius", QPoint(229, 199)},
                                                               {"outer radius", QPoint(199, 139)},
                                                               {"inner angle", onScreen(-20, 80)},
                                                               {"outer angle", onScreen(20, 140)}};
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Lets the change of focus and what hangs on it be handled before the picture is taken.
        QApplication::processEvents();
        const QImage image = drawing->grab().toImage();
        for (size_t j = 0; j < order.size(); ++j)
            EXPECT_EQ(near(image, order[j].second, red), i == j) << order[i].first << " focused, at " << order[j].first;
    }
    // A typed angle turns the drawing at once.
    EXPECT_TRUE(typeAccepted(setup, widget<QorSimpleDoubleSpinBox>(wizard, 9, "adsb_innerFocus"), QStringLiteral("45"),
                             "dev.dist_xy.m_rtz2.fa0"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([drawing] { return drawing->m_innerAngle == 45.0f; })) << drawing->m_innerAngle;
}

TEST(FocusPages, AJobMadeAnewBetweenTwoVisitsGetsTheCalculateOfTheNewJob)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 9);
    ASSERT_TRUE(calculatedZMap(setup, wizard));

    // Back to page 1 ends the job; page 2 begins it again.
    QSignalSpy unloaded(&wizard, &CDistortionWizard::specialJobUnloaded);
    QSignalSpy loaded(&wizard, &CDistortionWizard::specialJobLoaded);
    // Bounded to eight steps, so that a page which refuses to be left fails the check below
    // instead of looping for ever.
    for (int i = 0; i < 8 && wizard.currentId() != 1; ++i)
        wizard.back();
    ASSERT_EQ(wizard.currentId(), 1);
    ASSERT_TRUE(unloaded.count() > 0 || unloaded.wait(15000));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.jobs.currentJob().empty(); }));
    // The program has let go of the old job's variables.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        // Without this wait the search for the trigger further down could find the old job's node
        // and pass before the new job is there.
        return !setup.controller->findExistingNode(QString::fromStdString(kFocusJob + "..zCircles.calculate"));
    }));
    next(wizard);
    next(wizard);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(15000));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return setup.controller->getNode(QString::fromStdString(kFocusJob + "..zCircles.calculate")) != nullptr;
    }));
    // The new job must start with its trigger at rest, so that the TRUE looked for later comes
    // from the click.
    ASSERT_EQ(setup.value(kFocusJob + "..zCircles.calculate"), "FALSE");
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizard.currentId(), 9);
    // Forgets the TRUE written by the first calculation; calculatedZMap() would otherwise accept
    // it even if the click wrote to nothing in the new job.
    setup.firmware->clearWrites();
    ASSERT_TRUE(calculatedZMap(setup, wizard));
}

TEST(FocusPages, TheTwoDimensionalTestMarkDrawsWhatTheFormHolds)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    ASSERT_NO_FATAL_FAILURE(jumpTo(wizard, 13));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..mode") == "Z Diagonal"; }));
    auto* drawing = widget<CFocus2DTestmarkGraphics>(wizard, 13, "widget");
    ASSERT_NE(drawing, nullptr);
    // 300 pixels square, so that the page fits a screen of 768 lines.
    EXPECT_EQ(drawing->size(), QSize(300, 300));
    // The drawing starts with values of its own and is filled from the form; the picture is taken
    // only after the job's values are in it.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([drawing] {
        return drawing->m_numberOfCircles == 9 && drawing->m_circlesToMark == 4 && drawing->m_circleSize == 50.0;
    }));
    // The place and the size of 18 belong to the drawing of 300 pixels; the coordinates of the
    // 400-pixel tests do not carry over.
    EXPECT_TRUE(circleAt(drawing->grab().toImage(), QPoint(108, 171), 18));

    // The quadrant changes nothing in the drawing.
    const QImage before = drawing->grab().toImage();
    ASSERT_TRUE(typeAccepted(setup, widget<QorSimpleIntSpinBox>(wizard, 13, "asis_quadrant"), QStringLiteral("3"),
                             kFocusJob + "..zDiagonal.quadrant"));
    // The box must hold the new quadrant before the pictures are compared, or an equal picture
    // would prove nothing.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return widget<QorSimpleIntSpinBox>(wizard, 13, "asis_quadrant")->value() == 3; }));
    EXPECT_EQ(drawing->grab().toImage(), before);

    // An edited number of circles redraws at once.
    auto* circles = widget<QorSimpleIntSpinBox>(wizard, 13, "asis_numberOfCircles");
    ASSERT_TRUE(typeAccepted(setup, circles, QStringLiteral("5"), kFocusJob + "..zDiagonal.numCircles"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([drawing] { return drawing->m_numberOfCircles == 5; }));
    EXPECT_NE(drawing->grab().toImage(), before);

    // "Radius" follows the size and the number of the circles: the firmware
    // lays them out along the diagonal anew (five circles of 100 % here).
    auto* radius = widget<QLabel>(wizard, 13, "QorSimpleLabel_1");
    ASSERT_NE(radius, nullptr);
    const double before5 = radius->text().toDouble();
    ASSERT_TRUE(typeAccepted(setup, widget<QorSimpleDoubleSpinBox>(wizard, 13, "asds_sizeOfCircles"),
                             QStringLiteral("100"), kFocusJob + "..zDiagonal.circleSize"));
    // For five circles the divisor is 9 + 0.414 = 8 + √2. Four gaps of two radii lie between the
    // centres, and √2 radii lie between the centre of a circle and the corner whose two edges it
    // touches. That gives 226.27 / 9.414 = 24.04, which the label must meet within 0.01.
    const double expected = 160.0 * std::sqrt(2.0) / (2 * 5 - 1 + (std::sqrt(2.0) - 1));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return std::abs(radius->text().toDouble() - expected) < 0.01; }))
        << radius->text().toStdString() << " after " << before5 << ", not " << expected;

    // The pattern's Z range must run upwards: a Z min above Z max is refused with the reason.
    auto* problem = widget<QLabel>(wizard, 13, "lab_patternProblem");
    auto* start = widget<QWidget>(wizard, 13, "QorJobStart_1");
    ASSERT_TRUE(problem && start);
    EXPECT_FALSE(problem->isVisibleTo(wizard.currentPage()));
    // Z max is 10, so 20 turns the range upside down; -20 further down restores it. Message, start
    // button and completeness are checked each way, so that a refusal which never ends would fail
    // too.
    ASSERT_TRUE(typeAccepted(setup, widget<QorSimpleDoubleSpinBox>(wizard, 13, "QorSimpleDoubleSpinBox_2"),
                             QStringLiteral("20"), kFocusJob + "..zDiagonal.zmin"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return problem->isVisibleTo(wizard.currentPage()); }));
    EXPECT_EQ(problem->text(), QStringLiteral("Z min (20.000) cannot be above Z max (10.000)."));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(wizard.currentPage()->isComplete());
    ASSERT_TRUE(typeAccepted(setup, widget<QorSimpleDoubleSpinBox>(wizard, 13, "QorSimpleDoubleSpinBox_2"),
                             QStringLiteral("-20"), kFocusJob + "..zDiagonal.zmin"));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !problem->isVisibleTo(wizard.currentPage()); }));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(wizard.currentPage()->isComplete());
}

// Page 14 reached with `planes` planes of 5 mm in a working volume of `height` mm.
struct CVolume
{
    int planes;
    float height;
    bool red;
};

bool markedRed(QAbstractSpinBox* box)
{
    auto* text = box->findChild<QLineEdit*>();
    // A colour set by a style sheet enters the palette only when the widget is polished. Forcing
    // that makes the answer independent of whether the box has been painted yet.
    text->ensurePolished();
    return text->palette().color(QPalette::Text) == QColor(Qt::red);
}

TEST(FocusPages, PlanesBeyondTheWorkingVolumeAreMarkedRed)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    ASSERT_NO_FATAL_FAILURE(jumpTo(wizard, 14));
    auto* planes = widget<QorSimpleIntSpinBox>(wizard, 14, "aisp_level");
    auto* delta = widget<QorSimpleDoubleSpinBox>(wizard, 14, "adsp_delta");
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return planes->consumer()->isConnected() && delta->value() == 5.0; }));
    // The page marks any number of planes: no note claims only one.
    for (const char* note : {"label_14", "label_15", "label_16"})
        EXPECT_FALSE(widget<QWidget>(wizard, 14, note)->isVisibleTo(wizard.currentPage())) << note;
    // Equal to the working volume is still inside it.
    for (const CVolume& c : std::vector<CVolume>{{5, 20.0f, true}, {4, 20.0f, false}, {5, 20.0f, true}, {5, 25.0f, false}, {2, 5.0f, true}}) {
        controllerSets(setup, "dev.dist_xy.zvh", QorSim::CSimValue::real32(c.height));
        // The height must have reached the program before the planes are typed, so that the colour
        // is judged against the new volume.
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return programValue(setup, "dev.dist_xy.zvh").toFloat() == c.height; }));
        // From the third to the fourth case a 5 is typed over a 5, and typeAccepted() still
        // expects a fresh write of it.
        ASSERT_TRUE(typeAccepted(setup, planes, QString::number(c.planes), kFocusJob + "..zVolume.numSteps"));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return planes->value() == c.planes; }));
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return markedRed(planes) == c.red && markedRed(delta) == c.red; }))
            << c.planes << " × 5 in " << c.height;
    }
    // A larger working volume reported by the controller clears the colour.
    controllerSets(setup, "dev.dist_xy.zvh", QorSim::CSimValue::real32(50.0f));
    // Two planes of 5 in a height of 5 were red before. Nothing is typed here, so the page must
    // judge again on the controller's announcement alone.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !markedRed(planes) && !markedRed(delta); }));
}

// On page 14 with a job of two planes.
void twoPlanes(CWizardSetup& setup, CDistortionWizard& wizard)
{
    // Set before page 14 is entered and without an announcement, so the page meets the two planes
    // as a value that was already there.
    setup.sim.nodes->tree().setValue(kFocusJob + "..zVolume.numSteps", QorSim::CSimValue::int32(2));
    ASSERT_NO_FATAL_FAILURE(jumpTo(wizard, 14));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..mode") == "Z Volume Level"; }));
    // Entering the page sets the hand-shake to TRUE. A job started before that could meet a
    // request left over from earlier.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..zVolume.continue") == "TRUE"; }));
    // Cleared last, so that commands() counts only what is sent after the page is ready.
    setup.sim.simulator.frames().clear();
}

void startJob(CDistortionWizard& wizard)
{
    auto* start = widget(wizard, 14, "QorJobStart_1")->findChild<QPushButton*>();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([start] { return start->isEnabled(); }));
    QTest::mouseClick(start, Qt::LeftButton);
}

// Counts the recorded frames with this command since the list was last cleared; each comparison
// adds 0 or 1.
int commands(CWizardSetup& setup, const char* name)
{
    int count = 0;
    for (const QorSim::CRecordedFrame& frame : setup.sim.simulator.frames().frames())
        count += frame.command == name;
    return count;
}

TEST(FocusPages, TheVolumeTestMarkAsksForEachPlaneAndContinuesOrAborts)
{
    // A unit from the controller is text, not markup.
    CWizardSetup setup(threeDimensional(), "2D with flat field lens", 1, true, true,
                       [](QorSim::CNodeTree& tree, const std::string& name) {
                           // The usual job is built first and only the unit of the target distance
                           // is replaced. The markup in it would show up as italics if the page
                           // put it into the question unescaped.
                           const std::string path = QorSim::makeCorrectionSpecialJob(tree, name);
                           if (name == "Testmark3D")
                               tree.setUnit(path + "..zVolume.actTargetDist", "<i>mm</i>");
                           return path;
                       });
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    ASSERT_NO_FATAL_FAILURE(showActive(wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(wizard));
    ASSERT_NO_FATAL_FAILURE(twoPlanes(setup, wizard));

    // Continue: the job marks the second plane and ends.
    QString shown;
    {
        TestSupport::ModalAnswer box([&](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            if (!question || question->windowTitle() != QLatin1String("Continue test mark"))
                return false;
            // Copied out now, because the box and its text are gone once it has been answered.
            shown = question->text();
            // The controller repeats its request while the box is open: no second box.
            controllerSets(setup, kFocusJob + "..zVolume.continue", QorSim::CSimValue::boolean(true));
            controllerSets(setup, kFocusJob + "..zVolume.continue", QorSim::CSimValue::boolean(false));
            QTest::qWait(200);
            if (QApplication::activeModalWidget() != question)
                return false;
            question->button(QMessageBox::Yes)->click();
            return true;
        });
        ASSERT_NO_FATAL_FAILURE(startJob(wizard));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return box.wasAnswered(); }));
    }
    // The page's own markup must stay as tags while the angle brackets of the unit arrive as &lt;
    // and &gt;. Checking both shows that only the inserted text is escaped.
    EXPECT_TRUE(shown.contains(QStringLiteral("at 5 mm (<em>Z height</em>)"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("at 245 &lt;i&gt;mm&lt;/i&gt; (<em>Target distance</em>)")))
        << shown.toStdString();
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..zVolume.continue") == "TRUE"; }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !setup.run->isRunning() && !setup.controller->isJobActive(); }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return wizard.button(QWizard::NextButton)->isEnabled(); }));
    EXPECT_EQ(commands(setup, "MarkAbort"), 0);
    // One start and no abort: the second plane comes from the same job going on, not from a new
    // one.
    EXPECT_EQ(commands(setup, "MarkStart"), 1);

    // Escape aborts the job and leaves the hand-shake waiting.
    {
        TestSupport::ModalAnswer box([](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            if (!question)
                return false;
            QTest::keyClick(question, Qt::Key_Escape);
            return true;
        });
        ASSERT_NO_FATAL_FAILURE(startJob(wizard));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return box.wasAnswered(); }));
    }
    // The count runs since twoPlanes(), and the first job added no abort, so this one belongs to
    // Escape.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return commands(setup, "MarkAbort") == 1; }));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !setup.run->isRunning() && !setup.controller->isJobActive(); }));
    // After Yes the hand-shake went to TRUE; after an abort it must stay FALSE, so that the job is
    // not told to go on.
    EXPECT_EQ(setup.value(kFocusJob + "..zVolume.continue"), "FALSE");

    // Without a running job a waiting hand-shake opens nothing; entered
    // again the page releases it.
    {
        CModalWatch watch;
        controllerSets(setup, kFocusJob + "..zVolume.continue", QorSim::CSimValue::boolean(true));
        controllerSets(setup, kFocusJob + "..zVolume.continue", QorSim::CSimValue::boolean(false));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return programValue(setup, kFocusJob + "..zVolume.continue") == QLatin1String("FALSE"); }));
        // Ten periods of the watch's timer, time enough for a box opened by the fall to be
        // noticed.
        QTest::qWait(200);
        EXPECT_TRUE(watch.titles().isEmpty()) << watch.titles().join(',').toStdString();
    }
    // Page 14 is already the current one, so the way over page 13 makes it be entered anew, which
    // is what releases the hand-shake.
    ASSERT_NO_FATAL_FAILURE(jumpTo(wizard, 13));
    ASSERT_NO_FATAL_FAILURE(jumpTo(wizard, 14));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value(kFocusJob + "..zVolume.continue") == "TRUE"; }));
}

TEST(FocusPages, ALostConnectionTakesTheOpenContinueBoxWithTheWizard)
{
    CWizardSetup setup(threeDimensional());
    ASSERT_TRUE(setup.start());
    // Made on the heap, since closing deletes it through WA_DeleteOnClose. The QPointer turns null
    // at that moment, so the test can watch for the end without touching a deleted object.
    QPointer<CDistortionWizard> wizard = new CDistortionWizard(setup.controller, nullptr);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_NO_FATAL_FAILURE(showActive(*wizard));
    ASSERT_NO_FATAL_FAILURE(createUpToTheHeadPage(*wizard));
    ASSERT_NO_FATAL_FAILURE(twoPlanes(setup, *wizard));
    bool asked = false;
    {
        TestSupport::ModalAnswer box([&](QWidget* modal) {
            if (!qobject_cast<QMessageBox*>(modal))
                return false;
            asked = true;
            // The connection is cut from inside the open box, while its event loop is running on
            // top of the page's code. The box is left unanswered: it has to vanish together with
            // the wizard.
            setup.controller->disconnectDevice();
            return true;
        });
        ASSERT_NO_FATAL_FAILURE(startJob(*wizard));
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return box.wasAnswered(); }));
    }
    EXPECT_TRUE(asked);
    // From here on only the pointer is asked and the wizard is not used any more, as it may be
    // gone at any time after the box was handled.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.isNull(); }, 10000));
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    // The box that vanished counts neither as No, which would send an abort, nor as Yes, which
    // would set the hand-shake to TRUE.
    EXPECT_EQ(commands(setup, "MarkAbort"), 0);
    EXPECT_EQ(setup.value(kFocusJob + "..zVolume.continue"), "FALSE");
}

} // namespace
