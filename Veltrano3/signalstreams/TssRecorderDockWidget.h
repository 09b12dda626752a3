/*
 * Declares the dock around the recorder view, with constructors that can be invoked through the
 * meta-object system and 6 as its dock type.
 */
#pragma once

#include "Veltrano3/docks/ExtendedDockWidget.h"

// The numbered dock of the signal-stream recorder view.
class CTssRecorderDockWidget : public CExtendedDockWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE CTssRecorderDockWidget(QWidget* parent, Qt::WindowFlags flags);
    Q_INVOKABLE explicit CTssRecorderDockWidget(QWidget* parent);
    Q_INVOKABLE CTssRecorderDockWidget();
    ~CTssRecorderDockWidget() override;

    int getDockWidgetType() const override { return 6; }
};
