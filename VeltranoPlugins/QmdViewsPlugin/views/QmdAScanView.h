#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStack.h"

#include <QWidget>

class CQmdImageData;

// Shows the newest image of its stack; reports when the host shows or hides it.
class CQmdAScanView : public QWidget
{
    Q_OBJECT
public:
    explicit CQmdAScanView(CThreadSafeDataStack<CQmdImageData*>* stack, QWidget* parent = nullptr);

signals:
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CThreadSafeDataStack<CQmdImageData*>* m_Stack;
};
