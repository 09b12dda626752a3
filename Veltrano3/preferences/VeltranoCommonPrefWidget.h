#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CVeltranoCommonPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVeltranoCommonPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
