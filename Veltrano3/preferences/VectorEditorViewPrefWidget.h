#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QColor>
#include <QWidget>

#include <memory>

class CGenericColorSelectButton;

namespace Ui {
class FVectorEditorViewPrefWidget;
}

// What the vector editor draws with: paint mode, object colours,
// highlighting, line start points and end arrows, grid and rulers. The
// standard colour is pen 1's colour, which only the pens page writes.
class CVectorEditorViewPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CVectorEditorViewPrefWidget(QWidget* parent = nullptr);
    ~CVectorEditorViewPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

    // The colour of the default pen's objects.
    CGenericColorSelectButton* getStandardObjectsColorButton() const;

    // Follows pen 1's colour on the pens page. Not a slot of the meta-object:
    // the form connects its "on_" slots by name and would warn about it.
    void on_defaultPenColorChanged(QColor newColor);

private:
    std::unique_ptr<Ui::FVectorEditorViewPrefWidget> m_Form;
};
