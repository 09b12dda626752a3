#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"


class CVectorEditorViewWidget;

// The numbered dock of a vector-editor view.
class CVectorEditorDockWidget : public CExtendedDockWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE CVectorEditorDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CVectorEditorDockWidget(QWidget* parent);
    Q_INVOKABLE CVectorEditorDockWidget();
    ~CVectorEditorDockWidget() override;

    int getDockWidgetType() const override { return 9; }
    CVectorEditorViewWidget* viewWidget() const { return m_VectorEditorView; }

private:
    CVectorEditorViewWidget* m_VectorEditorView = nullptr;
};
