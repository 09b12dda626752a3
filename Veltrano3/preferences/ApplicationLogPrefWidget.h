#pragma once

#include "Veltrano3/preferences/PreferencesPlaceholderPage.h"

class CApplicationLogPrefWidget : public CPreferencesPlaceholderPage
{
    Q_OBJECT
public:
    explicit CApplicationLogPrefWidget(QWidget* parent = nullptr) : CPreferencesPlaceholderPage(parent) {}
};
