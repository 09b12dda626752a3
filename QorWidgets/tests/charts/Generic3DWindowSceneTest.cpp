#include "TLV_Common/graphics3d/Generic3DWindow.h"

#include <Qt3DCore/QEntity>

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The 3D window the chart plot derives from does not own the scene set on it:
// its owner may delete it at any time, and the window must neither touch it
// afterwards nor keep taking it for the current scene. No rendering (the
// window is never shown), so the sanitizer build, which runs this library's
// tests, checks it too.

TEST(Generic3DWindowSceneTest, SceneDeletedByItsOwnerIsForgotten)
{
    CGeneric3DWindow window;
    auto* first = new Qt3DCore::QEntity();
    window.setRootEntity(first);
    Qt3DCore::QNode* internalRoot = first->parentNode();
    ASSERT_NE(nullptr, internalRoot);
    delete first;

    // A new scene may well get the freed address: it is still taken.
    QPointer<Qt3DCore::QEntity> second = new Qt3DCore::QEntity();
    window.setRootEntity(second);
    EXPECT_EQ(internalRoot, second->parentNode());
    window.setRootEntity(nullptr);
    EXPECT_EQ(nullptr, second->parent());
    window.setRootEntity(second);
    EXPECT_EQ(internalRoot, second->parentNode());
    delete second.data();
    window.setRootEntity(nullptr);
}

TEST(Generic3DWindowSceneTest, WindowEndsAfterItsScene)
{
    auto window = std::make_unique<CGeneric3DWindow>();
    auto* scene = new Qt3DCore::QEntity();
    window->setRootEntity(scene);
    delete scene;
    window.reset();

    // And the other way round: the scene outlives the window, without parent.
    window = std::make_unique<CGeneric3DWindow>();
    QPointer<Qt3DCore::QEntity> kept = new Qt3DCore::QEntity();
    window->setRootEntity(kept);
    window.reset();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(nullptr, kept->parent());
    delete kept.data();
}

} // namespace
