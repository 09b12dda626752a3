#pragma once

#include "support/FrameProxyFixture.h"

#include "ui_ClassicForm.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace ClassicTesting {

// The uic-compiled form (a frame proxy holding one of each classic widget)
// bound to the simulator's classic node catalogue through the frame proxy.
class ClassicWidgetTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    ClassicWidgetTest();
    void SetUp() override;
    void TearDown() override;

    // Hands the controller to the frame proxy and lets the widgets read.
    void connectForm();
    void disconnectForm();
    // True when the node got a write carrying that item ("STRING abc", "BOOLEAN 1").
    bool wasWritten(const std::string& path, const std::string& item) const;
    // A "NodeModified" of a STRING/TEXT/SELECT node with the value.
    void sendText(const std::string& path, const std::string& value);
    void sendBool(const std::string& path, bool value);
    // True when the library's node cache holds that value text ("TRUE" for a
    // BOOLEAN): a form reads the cache as it connects, so a change sent
    // before that is awaited here.
    bool cacheHolds(const std::string& path, const std::string& text) const;
    QStringList errorsOf(QObject* widget) const;

    QWidget root;
    Ui::ClassicForm ui;
    QList<QPair<QObject*, QString>> errors;
};

} // namespace ClassicTesting
