// The preview material following the program's option set. Runs in a child
// process, since the lifetime manager lives once per process.
#include "Veltrano3/scene/PreviewNodesMaterial.h"

#include "support/StartupScenario.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using Manager = CVeltranoLifetimeManager;

STARTUP_SCENARIO(PreviewMaterialFollowsTheOptions)
{
    Manager::instance()->initPrepare();
    CVeltranoOptions* options = Manager::getOptions();
    ASSERT_NE(nullptr, options);
    // Set before the material exists, so finding these values in it shows that it reads the
    // options at the start and not just on later changes.
    options->getVectorEditorPreviewMainLinesColor()->setValue(QColor(10, 20, 30));
    options->getVectorEditorObjectsLineEndPointArrowsLength()->setValue(11);

    // Held by pointer so that it can be destroyed in the middle of the scenario.
    auto material = std::make_unique<CPreviewNodesMaterial>();
    material->initTechnique();
    EXPECT_EQ(QColor(10, 20, 30), material->bodyLinesColor()) << "starts with the user's settings";
    EXPECT_EQ(11, material->lineEndPointArrowsLength());
    EXPECT_EQ(QColor::fromRgbF(0.0, 0.0, 0.9), material->headLinesColor());

    // Created after initTechnique(), so the counts below hold only what the option changes cause.
    QSignalSpy jump(material.get(), &CPreviewNodesMaterial::jumpLinesColorChanged);
    QSignalSpy show(material.get(), &CPreviewNodesMaterial::lineEndPointArrowsShowChanged);
    QSignalSpy width(material.get(), &CPreviewNodesMaterial::lineEndPointArrowsWidthChanged);
    QSignalSpy tail(material.get(), &CPreviewNodesMaterial::tailLinesColorChanged);
    options->getVectorEditorPreviewJumpLinesColor()->setValue(QColor(Qt::cyan));
    options->getVectorEditorObjectsLineEndPointArrowsShow()->setValue(true);
    options->getVectorEditorObjectsLineEndPointArrowsWidth()->setValue(6);
    // Writes the value the option already has, which must not reach the material as a change; the
    // tail count below stays 0.
    options->getVectorEditorPreviewTailLinesColor()->setValue(options->getVectorEditorPreviewTailLinesColor()->getValue());
    // Checked without waiting, because the material follows within the setValue() call.
    ASSERT_EQ(1, jump.count());
    EXPECT_EQ(QColor(Qt::cyan), jump.at(0).at(0).value<QColor>());
    EXPECT_EQ(QColor(Qt::cyan), material->jumpLinesColor());
    ASSERT_EQ(1, show.count());
    EXPECT_TRUE(material->lineEndPointArrowsShow());
    ASSERT_EQ(1, width.count());
    EXPECT_EQ(6, width.at(0).at(0).toInt());
    EXPECT_EQ(0, tail.count());
    // The arrows' own colour option is not the material's.
    options->getVectorEditorObjectsLineEndPointArrowsColor()->setValue(QColor(Qt::darkRed));

    // A destroyed material no longer listens.
    material.reset();
    // Nothing is compared here: the check is that the scenario still ends normally when an option
    // changes after its listener is gone.
    options->getVectorEditorPreviewJumpLinesColor()->setValue(QColor(Qt::darkGreen));
}

TEST(PreviewNodesMaterialOptionsTest, FollowsTheOptionSetAtOnce)
{
    QTemporaryDir home;
    // The child runs the scenario with its own temporary home, and any failed check in it shows as
    // an exit code other than 0.
    const auto result = StartupScenario::run("PreviewMaterialFollowsTheOptions", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}
