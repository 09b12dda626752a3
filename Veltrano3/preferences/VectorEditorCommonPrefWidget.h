#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FVectorEditorCommonPrefWidget;
}

// Step widths of stepwise rotating, scaling and slanting, the flatness of
// imported curves, and the size of line start points and line-end arrows.
class CVectorEditorCommonPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVectorEditorCommonPrefWidget(QWidget* parent = nullptr);
    ~CVectorEditorCommonPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    std::unique_ptr<Ui::FVectorEditorCommonPrefWidget> m_Form;
};
