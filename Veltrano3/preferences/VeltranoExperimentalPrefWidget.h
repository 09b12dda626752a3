#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CVeltranoExperimentalPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CVeltranoExperimentalPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
