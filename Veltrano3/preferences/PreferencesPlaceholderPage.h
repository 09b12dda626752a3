#pragma once

#include "Veltrano3/interfaces/IPreferencesWidget.h"

#include <QWidget>

// Stands in for a preference page until its form is built: no controls, and
// the modified flag is only what setModified left.
class CPreferencesPlaceholderPage : public QWidget, public IPreferencesWidget
{
    Q_OBJECT
    Q_INTERFACES(IPreferencesWidget)
public:
    explicit CPreferencesPlaceholderPage(QWidget* parent = nullptr) : QWidget(parent) {}

    void apply() override {}
    bool checkModified() override { return m_Modified; }
    void restoreDefaults() override {}
    void setModified(bool modified) { m_Modified = modified; }
};
