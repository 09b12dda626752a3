#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CVeltranoGuiPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVeltranoGuiPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
