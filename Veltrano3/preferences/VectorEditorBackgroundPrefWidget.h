#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CVectorEditorBackgroundPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorBackgroundPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
