// Models the scene-node creator loads through Qt3D's loaders on a running
// render aspect: a readable file announces its node, a damaged one is
// reported and leaves the node in the scene, empty.
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "support/BridgeFixture.h"

#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TLV_CAL_Tests::waitUntil;

namespace {

// Runs the same request for both files. The node is handed over at once in either case, and only
// the later outcome differs: a created signal for the readable file, a failure message for the
// damaged one.
TEST(SceneNodeCreatorModels, AReadableModelIsAnnouncedAndADamagedOneReported)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool loads;
    } files[] = {
        {"part.obj", "v -1 0 0\nv 2 0 0\nv 0 3 0\nf 1 2 3\n", true},
        // A binary STL shorter than its own header.
        {"broken.stl", QByteArray(20, '\x7f'), false},
    };
    TestSupport::Qt3DCaptureWindow window;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = folder.filePath(QString::fromLatin1(file.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        // Closing flushes the buffered bytes, so the loader reads the complete file.
        out.close();

        QStringList causes;
        CVeltranoMessageHandler* handler = CVeltranoMessageHandler::instance();
        // The handler outlives this pass of the loop while the lambda refers to the local causes,
        // hence the disconnect at the end of the pass.
        const auto reporting = QObject::connect(
            handler, &TLV_Common::CGenericMessageHandler::newMessage, handler,
            [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                TLV_Common::TMessageParameters parameters) {
                // Other messages are ignored. Place and cause are joined with a bar so that one
                // comparison below covers both.
                if (identifier == QLatin1String("VT_OperationFailed"))
                    causes << place + QLatin1Char('|') + parameters.value(QStringLiteral("CAUSE")).toString();
            });
        QObject owner;
        auto* parent = new CVectorEditorSceneNode(window.scene(), &owner);
        CSceneNodeFactoryCreator creator;
        // Both spies must be attached before the request, since the first signal is emitted during
        // the call itself.
        QSignalSpy finished(&creator, &CSceneNodeFactoryCreator::operationFinishedSignal);
        QSignalSpy loaded(&creator, &CSceneNodeFactoryCreator::modelSceneNodeCreatedSignal);
        creator.createModelSceneNodeByUrlSlot(3, &owner, parent, QUrl::fromLocalFile(path), QMatrix4x4());
        // Checked without waiting: the operation finishes before it is known whether the file can
        // be loaded.
        ASSERT_EQ(finished.count(), 1);
        auto* node = qobject_cast<CModelSceneNode*>(finished.at(0).at(1).value<CVectorEditorSceneNode*>());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->objectName(), QFileInfo(path).baseName());
        window.capture();
        // Either outcome ends the wait, so a wrong one fails in the checks below and not by
        // timeout.
        ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1 || !causes.isEmpty(); }));
        if (file.loads) {
            EXPECT_EQ(loaded.at(0).at(0).value<CVectorEditorSceneNode*>(), node);
            EXPECT_TRUE(causes.isEmpty());
        } else {
            EXPECT_EQ(loaded.count(), 0);
            // Comparing the whole list also shows that the failure was reported exactly once.
            EXPECT_EQ(causes, QStringList{QStringLiteral("CSceneNodeFactoryCreator::createModelSceneNodeSlot()|The "
                                                         "model has an unsupported file format or is damaged.")});
            // The failed node keeps its place under the parent, but no entities were made below
            // it.
            EXPECT_EQ(node->parent(), parent);
            EXPECT_TRUE(COpenGLUtils::allChildEntities(node).isEmpty());
        }
        // Has to come before causes goes out of scope, or a later message would write to a
        // destroyed list.
        QObject::disconnect(reporting);
        delete parent;
    }
}

} // namespace
