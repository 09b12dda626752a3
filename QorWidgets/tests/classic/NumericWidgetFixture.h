#pragma once

#include "ClassicWidgetFixture.h"

#include "ui_NumericForm.h"

#include <QLocale>

#include <cstdint>

namespace ClassicTesting {

// Makes German (decimal comma) the default locale while a test's form lives;
// a base before the fixture, so the form is built in it.
struct GermanDefaultLocale
{
    GermanDefaultLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanDefaultLocale() { QLocale::setDefault(previous); }
    const QLocale previous; // the default before
};

// The uic-compiled form of the numeric widgets (sliders and spin boxes) on
// its own frame proxy, bound to the simulator's numeric node catalogue.
class NumericWidgetTest : public ClassicWidgetTest
{
protected:
    NumericWidgetTest();
    void TearDown() override;

    void connectNumeric();
    void disconnectNumeric();
    // A "NodeModified" of a REAL64 or INT32/INT64 node with the value.
    void sendReal(const std::string& path, double value);
    void sendInt(const std::string& path, int64_t value);
    size_t writesOf(const std::string& path) const { return setsOf(path).size(); }

    QWidget numericRoot;
    Ui::NumericForm num;
};

} // namespace ClassicTesting
