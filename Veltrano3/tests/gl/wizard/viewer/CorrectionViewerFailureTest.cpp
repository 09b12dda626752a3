// The correction viewer when the controller's grid cannot be shown, and its
// scene when the dialog comes and goes.
#include "ViewerRig.h"

#include "Veltrano3/wizard/viewer/ScanfieldCorrectionFramegraph.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionViewer.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionWidget.h"

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QNode>

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Gives the correction viewer grids it cannot show and checks that it reports the failure and
// stays empty, then opens and closes it repeatedly to see that its scene is destroyed. A table of
// failures runs against the bare window, where the message parameters can be checked, and one of
// them runs through the complete dialog. The lifecycle test uses a good grid, weak pointers to the
// scene objects and a temporary Qt message handler.
int32_t sampleValue(int x, int y, int z, int k)
{
    // The largest grid here, 9 x 7 x 3, reaches (8 + 42 + 62 + 2) * 1000003 = 114000342, well
    // inside 32 bits.
    return (x + 7 * y + 31 * z + k) * 1000003;
}

// One way for the fetch to fail, with the cause and remedy texts the operator must be shown for
// it.
struct Failure
{
    const char* name;
    // When false, the simulator announces a feature list without correction grid support. The
    // fault is then None, because the failure comes from the missing feature.
    bool withFeature;
    QorSim::ECorrectionGridFault fault;
    const char* cause;
    const char* remedy;
};

// Shared by the four cases in which the feature exists but the answer is unusable: the operator
// gets the same text whatever was wrong with the data.
const char* const UnknownCause = "Could not retrieve the CorrectionGrid for an unknown reason.";
const char* const UnknownRemedy = "Restart Veltrano and the firmware and try again.";

const Failure Failures[] = {
    {"no feature", false, QorSim::ECorrectionGridFault::None,
     "The firmware you are currently using does not support this operation.",
     "Upgrade your firmware to a more up to date version and try again."},
    {"NAK", true, QorSim::ECorrectionGridFault::Refused, UnknownCause, UnknownRemedy},
    {"no data block", true, QorSim::ECorrectionGridFault::WithoutData, UnknownCause, UnknownRemedy},
    {"block shorter than the counts", true, QorSim::ECorrectionGridFault::ShortData, UnknownCause, UnknownRemedy},
    {"two values per sample", true, QorSim::ECorrectionGridFault::TwoValuesPerSample, UnknownCause, UnknownRemedy},
};

TEST(CorrectionViewerFailure, FailedFetchIsReportedAndBuildsNothing)
{
    for (const Failure& f : Failures) {
        SCOPED_TRACE(f.name);
        ViewerRig rig("2D with flat field lens", ViewerRig::shape(5, 4, 2), sampleValue);
        QorSim::setCorrectionGrid(*rig.sim.commands.data, ViewerRig::shape(5, 4, 2), sampleValue, f.fault);
        // The list is replaced before the rig starts, so the controller connects with the reduced
        // set.
        if (!f.withFeature)
            rig.sim.commands.session->setFeatures({{"XMLJobFileFormat", 2, 0}, {"XMLDataLoad", 1, 0}});
        ASSERT_TRUE(rig.start());
        // Created after the connection, so messages from starting the rig are not recorded.
        QSignalSpy messages(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage);

        // The controller without the feature never gets as far as the fetch in
        // the dialog; the window itself meets the refusal.
        CScanfieldCorrectionWidget window;
        window.setDataSource(rig.controller->getControllerHandle());

        QList<QList<QVariant>> reports;
        // Other senders may use the same handler, so only reports from this method count towards
        // the one expected.
        for (const QList<QVariant>& message : messages)
            if (message.at(5).toString() == "CScanfieldCorrectionWidget::setDataSource()")
                reports << message;
        ASSERT_EQ(1, reports.size());
        EXPECT_EQ(nullptr, reports.first().at(0).value<QObject*>());
        EXPECT_EQ("VT_OperationFailed", reports.first().at(4).toString());
        const auto parameters = reports.first().at(6).value<TLV_Common::TMessageParameters>();
        EXPECT_EQ("GetCorrectionGrid", parameters.value("OPERATION").toString());
        EXPECT_EQ(f.cause, parameters.value("CAUSE").toString());
        EXPECT_EQ(f.remedy, parameters.value("REMEDY").toString());

        EXPECT_EQ(0, window.xCount());
        EXPECT_EQ(0, window.yCount());
        EXPECT_EQ(0, window.zCount());
        // Plane counts are not negative, so a sum of 0 means that each of the three is 0.
        EXPECT_EQ(0, window.xPlaneCount() + window.yPlaneCount() + window.zPlaneCount());
        EXPECT_EQ(0.0f, window.selectedSampleX());
        // The handle stays: the same handle again fetches nothing.
        const int before = messages.size();
        window.setDataSource(rig.controller->getControllerHandle());
        EXPECT_EQ(before, messages.size());
    }
}

// Plane choice, view style and CSV export are locked when there is no grid. The index and
// coordinate groups stay enabled but show the empty selection, -1 and blank text.
TEST(CorrectionViewerFailure, DialogOverAFailedFetchOffersOnlyTheEmptySelection)
{
    ViewerRig rig("2D with flat field lens", ViewerRig::shape(5, 4, 2), sampleValue);
    QorSim::setCorrectionGrid(*rig.sim.commands.data, ViewerRig::shape(5, 4, 2), sampleValue,
                              QorSim::ECorrectionGridFault::ShortData);
    ASSERT_TRUE(rig.start());
    CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
    EXPECT_EQ(0, viewer.correctionWindow()->zPlaneCount());
    EXPECT_FALSE(viewer.findChild<QGroupBox*>("grb_plane")->isEnabled());
    EXPECT_FALSE(viewer.findChild<QGroupBox*>("grb_view")->isEnabled());
    EXPECT_FALSE(viewer.findChild<QPushButton*>("pbn_exportToCSV")->isEnabled());
    EXPECT_TRUE(viewer.findChild<QGroupBox*>("grb_index")->isEnabled());
    EXPECT_TRUE(viewer.findChild<QGroupBox*>("grb_cartesian")->isEnabled());
    EXPECT_EQ(-1, viewer.findChild<QSpinBox*>("spb_indexX")->value());
    EXPECT_TRUE(viewer.findChild<QLineEdit*>("led_polarX")->text().isEmpty());
}

// Warnings written while it lives.
class CapturedWarnings
{
public:
    // The previous handler is saved for the destructor. The list is shared by all instances, so it
    // is cleared for each new one.
    CapturedWarnings() : m_previous(qInstallMessageHandler(&CapturedWarnings::record)) { lines().clear(); }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    // Static because Qt takes a plain function as handler, which has no object to store the text
    // in.
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Debug and info output is dropped. The category goes in front of the text, so a filter
        // can match either; it may be null, hence the fallback.
        if (type != QtDebugMsg && type != QtInfoMsg)
            lines().append(QString::fromLatin1(context.category ? context.category : "") + ": " + text);
    }
    QtMessageHandler m_previous;
};

TEST(CorrectionViewerLifecycle, OpeningAndClosingTwentyTimesLeavesNoSceneBehind)
{
    ViewerRig rig("2D with flat field lens", ViewerRig::shape(9, 7, 3), sampleValue);
    ASSERT_TRUE(rig.start());
    CapturedWarnings warnings;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Declared outside the inner block so that it outlives the dialog. Each QPointer turns
        // null when its object is destroyed.
        QList<QPointer<QObject>> scene;
        {
            CScanfieldCorrectionViewer viewer(nullptr, rig.controller);
            CScanfieldCorrectionWidget* window = viewer.correctionWindow();
            // Without planes the scene would be almost empty, and the check for leftovers would
            // prove little.
            ASSERT_EQ(3, window->zPlaneCount());
            scene << window << window->framegraph() << window->rootNode();
            for (Qt3DCore::QNode* node : window->rootNode()->findChildren<Qt3DCore::QNode*>())
                scene << node;
            // Set up before exec(), which blocks until the dialog closes. Widgets other than the
            // viewer are declined, so the answer keeps waiting for the right one.
            TestSupport::ModalAnswer answer([&viewer](QWidget* widget) {
                if (widget != &viewer)
                    return false;
                viewer.reject();
                return true;
            });
            viewer.exec();
        }
        // Objects released with deleteLater() go only when their event is delivered. No event loop
        // runs here, so the events are sent by hand before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int alive = 0;
        for (const QPointer<QObject>& object : scene)
            alive += object ? 1 : 0;
        EXPECT_EQ(0, alive);
    }
    // Only lines mentioning Qt3D in category or text matter; other warnings do not fail the test.
    EXPECT_TRUE(warnings.lines().filter("Qt3D", Qt::CaseInsensitive).isEmpty())
        << warnings.lines().join('\n').toStdString();
}

} // namespace
