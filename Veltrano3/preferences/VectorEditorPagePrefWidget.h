#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CVectorEditorPagePrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVectorEditorPagePrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
