#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CVectorEditorCommonPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorCommonPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
