#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FVectorEditorBackgroundPrefWidget;
}

// The vector editor's background: the colour outside the page, and whether
// and in which colour the coordinate plane and the move, mark and clipping
// rectangles are drawn.
class CVectorEditorBackgroundPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVectorEditorBackgroundPrefWidget(QWidget* parent = nullptr);
    ~CVectorEditorBackgroundPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FVectorEditorBackgroundPrefWidget> m_Form;
};
