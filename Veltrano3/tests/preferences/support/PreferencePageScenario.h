#pragma once

// What the preference-page tests share: a page shown on the screen, a
// scenario run in a child program with a home of its own, the main window's
// shut-down and texts for messages.
#include "support/StartupScenario.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace PreferencesDriver {

using StartupScenario::shutDown;
using StartupScenario::text;

inline void show(QWidget& page)
{
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
}

inline void runScenario(const char* name)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run(name, home.path());
    EXPECT_EQ(result.exitCode, 0) << text(result.output);
}

} // namespace PreferencesDriver
