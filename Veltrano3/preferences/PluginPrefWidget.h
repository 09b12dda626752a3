#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CPluginPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CPluginPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
