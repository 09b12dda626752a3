/*
 * Checks QorBasePath first on its own, then behind a CQorFrameProxy connected to the fixture's
 * controller. The first test changes the path through its setter and through its combo box and
 * button, counting basePathChanged along the way. The second sets paths once the proxy is bound,
 * renames a node and waits until the paths, the label that depends on one of them and its value
 * have followed.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/simple/QorSimpleLabel.h"
#include "QorWidgets/widgets/QorBasePath.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace FrameProxyTesting;

namespace {

TEST(QorBasePathTest, NormalisesAnnouncesChangesOnlyAndShowsThePath)
{
    QorBasePath path;
    EXPECT_EQ(path.get_label()->text(), "QorBasePath");
    EXPECT_EQ(path.property("controllerProxy").toString(), "QorControllerProxy_1");
    QSignalSpy changes(&path, &QorBasePath::basePathChanged);

    // The missing final dot is added, so "usr.axis" is stored as "usr.axis.". Setting the dotted
    // form afterwards is no change, and the signal count stays at 1.
    path.setPathName("usr.axis");
    EXPECT_EQ(path.getPathName(), "usr.axis.");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "usr.axis.");
    path.setPathName("usr.axis.");
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(path.get_combo()->count(), 1);
    EXPECT_EQ(path.get_combo()->itemText(0), "usr.axis.");
    EXPECT_EQ(path.get_combo()->currentText(), "usr.axis.");

    // The edited text is taken over by the button click. The new path replaces the old entry, so
    // the list still has one item.
    path.get_combo()->setEditText("usr.table");
    path.get_button()->click();
    EXPECT_EQ(path.getPathName(), "usr.table.");
    EXPECT_EQ(changes.count(), 2);
    ASSERT_EQ(path.get_combo()->count(), 1);
    EXPECT_EQ(path.get_combo()->itemText(0), "usr.table.");

    // Without a controller the path has no node and follows no rename.
    EXPECT_EQ(path.get_path_node(), -1);
    // -1 is also what get_path_node() returns here, so it must not pass for a match with the
    // unresolved path.
    for (HNodeObject node : {-1, 0, 1, 5})
        path.process_nodeRenamed(node);
    EXPECT_EQ(path.getPathName(), "usr.table.");
    EXPECT_EQ(changes.count(), 2);
}

class QorBasePathRenameTest : public FrameProxyTest
{
};

TEST_F(QorBasePathRenameTest, RenamedAncestorMovesThePathAndItsWidgets)
{
    CQorFrameProxy proxy;
    auto* rect = new QorBasePath(&proxy);
    rect->setObjectName("RectPath");
    auto* job = new QorBasePath(&proxy);
    job->setObjectName("JobPath");
    auto* width = new QorSimpleLabel(&proxy);
    width->set_qor_node_name("Width");
    // The label finds its base path by object name, so this must equal the name given to rect
    // above.
    width->setBasePathProxy("RectPath");
    proxy.connectExternalController(ctrl);
    settleBound();

    // Nodes are resolved by paths set while connected.
    rect->setPathName("usr.job.J0.Rect.");
    // With two final dots the path still resolves to the node J0 itself, and the rename below has
    // to keep both dots.
    job->setPathName("usr.job.J0..");
    EXPECT_NE(rect->get_path_node(), -1);
    EXPECT_EQ(job->get_path_node(), node("usr.job.J0"));
    ASSERT_TRUE(waitFor([&]() { return width->text() == "10.000"; })) << width->text().toStdString();

    nodes->notifyRenamed(nodes->tree().idOf("usr.job.J0"), "J9");
    ASSERT_TRUE(waitFor([&]() { return rect->getPathName() == "usr.job.J9.Rect."; }))
        << rect->getPathName().toStdString();
    ASSERT_TRUE(waitFor([&]() { return job->getPathName() == "usr.job.J9.."; })) << job->getPathName().toStdString();
    EXPECT_EQ(width->consumer()->full_node_name(), "usr.job.J9.Rect.Width");

    nodes->tree().setValue("usr.job.J9.Rect.Width", QorSim::CSimValue::real32(12.5f));
    nodes->notifyModified("usr.job.J9.Rect.Width");
    EXPECT_TRUE(waitFor([&]() { return width->text() == "12.500"; })) << width->text().toStdString();

    // A rename elsewhere leaves the path alone.
    nodes->notifyRenamed(nodes->tree().idOf("usr.job.J1"), "J7");
    // An absent change cannot be waited for. The notification gets time to arrive first, or the
    // check could pass too early.
    settle(300);
    EXPECT_EQ(rect->getPathName(), "usr.job.J9.Rect.");
}

} // namespace
