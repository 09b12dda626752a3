/*
 * Starts, stops and paces an animation through an abstract interface in which the can queries pair
 * with the start and speed operations. qobject_cast finds it by its id string, so both sides need
 * the same id.
 */
#pragma once

#include <QtPlugin>

// The line-order animation of a vector editor.
class IVectorEditorAnimation
{
public:
    virtual ~IVectorEditorAnimation() = default;
    virtual bool isAnimationSupported() = 0;
    virtual bool canStartAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;
    virtual bool isAnimationRunning() = 0;
    virtual bool canIncreaseAnimationSpeed() = 0;
    virtual void increaseAnimationSpeed() = 0;
    virtual bool canDecreaseAnimationSpeed() = 0;
    virtual void decreaseAnimationSpeed() = 0;
};

#define IVectorEditorAnimation_iid "telvor.widgets.IVectorEditorAnimation/1.0"
Q_DECLARE_INTERFACE(IVectorEditorAnimation, IVectorEditorAnimation_iid)
