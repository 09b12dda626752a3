#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QFont>
#include <QWidget>

#include <memory>

namespace Ui {
class FScriptEditorPreferences;
}

// The script editor's font: a monospaced Latin font and its size in points.
class CScriptEditorPrefWidget : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CScriptEditorPrefWidget(QWidget* parent = nullptr);
    ~CScriptEditorPrefWidget() override;

    void apply() override;
    bool checkModified() override;
    void restoreDefaults() override;

private:
    void showFont(const QFont& font);
    QFont chosenFont() const;

    std::unique_ptr<Ui::FScriptEditorPreferences> m_Form;
    // The font last put into the box and the one the box showed for it: the
    // box offers monospaced families only and shows the nearest for others.
    QFont m_FontPut;
    QFont m_FontShown;
};
