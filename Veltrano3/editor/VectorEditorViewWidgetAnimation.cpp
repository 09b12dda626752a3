// The line-order animation of the vector editor view: a Qt animation group
// that runs the "lastVisibleVertex" property of every job-line node from the
// first to the last vertex, one node after the other.
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"

#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QReadLocker>
#include <QSequentialAnimationGroup>
#include <QWriteLocker>

#include <limits>

namespace {

const char* const LastVisibleVertex = "lastVisibleVertex";

// Drawing time of a node in whole milliseconds (truncated). A time per vertex
// from a damaged option file gives no negative or overflowing duration.
int nodeDuration(int vertexCount, double timePerVertex)
{
    const double duration = double(vertexCount) * timePerVertex;
    if (!(duration > 0.0))
        return 0;
    if (duration >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(duration);
}

QPropertyAnimation* vertexAnimation(CGraphicSceneNode* node, int from, int to, int duration)
{
    auto* animation = new QPropertyAnimation(node, LastVisibleVertex);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(duration);
    return animation;
}

} // namespace

QList<CGraphicSceneNode*> CVectorEditorViewWidget::lineOrderNodes() const
{
    QList<CGraphicSceneNode*> nodes;
    if (!m_jobLinesLayer)
        return nodes;
    for (CVectorEditorSceneNode* node : m_jobLinesLayer->allSubSceneNodes())
        if (auto* graphic = qobject_cast<CGraphicSceneNode*>(node))
            if (!graphic->isBeingDeleted())
                nodes.append(graphic);
    return nodes;
}

bool CVectorEditorViewWidget::canStartAnimation()
{
    try {
        return m_jobSceneManager && m_jobSceneManager->jobRootNode();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::hasAnimationContent()"));
        return false;
    }
}

void CVectorEditorViewWidget::startAnimation()
{
    try {
        {
            QReadLocker locker(&m_lineOrderAnimationLock);
            if (m_lineOrderAnimation)
                return;
        }
        QSequentialAnimationGroup* group = nullptr;
        {
            QWriteLocker locker(&m_lineOrderAnimationLock);
            group = new QSequentialAnimationGroup();
            group->setObjectName(QStringLiteral("LineOrderAnimation"));
            m_lineOrderAnimation = group;
            QObject::connect(group, &QObject::destroyed, this,
                             &CVectorEditorViewWidget::process_lineOrderAnimationDestroyed);
            QObject::connect(group, &QAbstractAnimation::stateChanged, this,
                             &CVectorEditorViewWidget::process_lineOrderAnimationStateChanged);
            const QList<CGraphicSceneNode*> nodes = lineOrderNodes();
            for (CGraphicSceneNode* node : nodes) {
                node->setLastVisibleVertex(-1);
                const int count = node->vertexCount();
                group->addAnimation(vertexAnimation(node, 0, count - 1, nodeDuration(count, m_timePerVertex)));
            }
            if (m_lineOrderLoopMode == 1) {
                group->addPause(qMax(0, m_lineOrderPause));
                group->setLoopCount(-1);
                // Whole again before the next pass draws them up.
                for (CGraphicSceneNode* node : nodes)
                    group->addAnimation(vertexAnimation(node, -1, -1, 0));
            }
        }
        // Started outside the lock: an empty one-pass group stops at once,
        // and whoever hears of it asks isAnimationRunning.
        group->start(QAbstractAnimation::DeleteWhenStopped);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::startAnimation()"));
    }
}

void CVectorEditorViewWidget::stopAnimation()
{
    try {
        QSequentialAnimationGroup* group = nullptr;
        {
            QReadLocker locker(&m_lineOrderAnimationLock);
            group = m_lineOrderAnimation;
        }
        // Stopped outside the lock: whoever hears of it may change the pace,
        // which takes the lock for writing. The group deletes itself once
        // stopped, and its end shows every node whole.
        if (group)
            group->stop();
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::stopAnimation()"));
    }
}

bool CVectorEditorViewWidget::isAnimationRunning()
{
    try {
        QReadLocker locker(&m_lineOrderAnimationLock);
        return m_lineOrderAnimation && m_lineOrderAnimation->state() == QAbstractAnimation::Running;
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::isAnimationRunning()"));
        return false;
    }
}

bool CVectorEditorViewWidget::canIncreaseAnimationSpeed()
{
    return m_timePerVertex > m_minTimePerVertex;
}

void CVectorEditorViewWidget::increaseAnimationSpeed()
{
    try {
        if (!canIncreaseAnimationSpeed())
            return;
        const double previous = m_timePerVertex;
        m_timePerVertex = qMax(previous / 1.5, m_minTimePerVertex);
        retimeLineOrderAnimation(m_timePerVertex, previous);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::increaseSpeed()"));
    }
}

bool CVectorEditorViewWidget::canDecreaseAnimationSpeed()
{
    return m_maxTimePerVertex > m_timePerVertex;
}

void CVectorEditorViewWidget::decreaseAnimationSpeed()
{
    try {
        if (!canDecreaseAnimationSpeed())
            return;
        const double previous = m_timePerVertex;
        m_timePerVertex = qMin(previous * 1.5, m_maxTimePerVertex);
        retimeLineOrderAnimation(m_timePerVertex, previous);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::decreaseSpeed()"));
    }
}

// Only the endless loop changes its pace; a single pass keeps its timing and
// the next start takes the new time per vertex.
void CVectorEditorViewWidget::retimeLineOrderAnimation(double newTimePerVertex, double oldTimePerVertex)
{
    QSequentialAnimationGroup* group = nullptr;
    {
        QReadLocker locker(&m_lineOrderAnimationLock);
        group = m_lineOrderAnimation;
    }
    if (m_lineOrderLoopMode != 1 || !group || group->state() == QAbstractAnimation::Stopped)
        return;
    group->pause();
    {
        QWriteLocker locker(&m_lineOrderAnimationLock);
        const int loopTime = group->currentLoopTime();
        // The node animations come first, up to the pause; each keeps its
        // target even when the scene changed since the start.
        int nodeAnimations = 0;
        for (; nodeAnimations < group->animationCount(); ++nodeAnimations) {
            auto* animation = qobject_cast<QPropertyAnimation*>(group->animationAt(nodeAnimations));
            if (!animation)
                break;
            if (auto* node = qobject_cast<CGraphicSceneNode*>(animation->targetObject()))
                animation->setDuration(nodeDuration(node->vertexCount(), newTimePerVertex));
        }
        const int placed = oldTimePerVertex > 0.0 ? int(loopTime * newTimePerVertex / oldTimePerVertex) : loopTime;
        group->setCurrentTime(group->currentLoop() * group->duration() + placed);
        // Moving back within the pass sets the animations it passes to their
        // start, which would leave those nodes at their first vertex: the
        // nodes before the current one are whole at their end, those after it
        // whole as before their turn.
        const int current = group->indexOfAnimation(group->currentAnimation());
        for (int i = 0; i < nodeAnimations; ++i) {
            if (i == current)
                continue;
            auto* animation = static_cast<QPropertyAnimation*>(group->animationAt(i));
            if (auto* node = qobject_cast<CGraphicSceneNode*>(animation->targetObject()))
                node->setLastVisibleVertex(i < current ? node->vertexCount() - 1 : -1);
        }
    }
    group->resume();
}

void CVectorEditorViewWidget::process_lineOrderAnimationStateChanged(QAbstractAnimation::State newState,
                                                                     QAbstractAnimation::State)
{
    try {
        emit animationStateChanged(this, newState == QAbstractAnimation::Running);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_lineOrderAnimationStateChanged()"));
    }
}

void CVectorEditorViewWidget::process_lineOrderAnimationDestroyed(QObject* sender)
{
    try {
        QWriteLocker locker(&m_lineOrderAnimationLock);
        if (sender == m_lineOrderAnimation)
            m_lineOrderAnimation = nullptr;
        for (CGraphicSceneNode* node : lineOrderNodes())
            node->setLastVisibleVertex(node->vertexCount() - 1);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::process_lineOrderAnimationDestroyed()"));
    }
}

void CVectorEditorViewWidget::discardLineOrderAnimation()
{
    QSequentialAnimationGroup* group = nullptr;
    {
        QWriteLocker locker(&m_lineOrderAnimationLock);
        group = m_lineOrderAnimation;
        m_lineOrderAnimation = nullptr;
    }
    if (!group)
        return;
    QObject::disconnect(group, nullptr, this, nullptr);
    delete group;
}
