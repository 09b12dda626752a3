#pragma once

#include "support/FrameProxyFixture.h"

#include "ui_FrameWidgetsForm.h"

#include <QComboBox>
#include <QStringList>

#include <string>
#include <vector>

namespace FrameWidgetTesting {

// The uic-compiled form (a frame proxy holding one of each frame-proxy widget)
// bound to the simulator's frame-widget nodes, the host's undo stack behind
// it. Accepted writes are stored and echoed back, as a controller does.
class FrameWidgetTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    FrameWidgetTest();
    void TearDown() override;

    void connectForm();
    void disconnectForm();
    // The value item ("STRING 10.0.7.5", "BIN 1 2") of the node's last ND_Set.
    std::string lastValueOf(const std::string& path) const;
    // The controller changes a node's value and announces it.
    void controllerSets(const std::string& path, QorSim::CSimValue value);
    // Picks an entry as the operator does, through the open list.
    static void choose(QComboBox* box, const QString& text);
    static QStringList items(const QComboBox* box);

    QWidget root;
    Ui::FrameWidgetsForm ui;
    FrameProxyTesting::TestHost host;
    // report_error texts of the form's widgets.
    QStringList errors;
    // "<identifier> <OPERATION> | <CAUSE>" of the library's messages.
    QStringList messages;
    QObject receiver;
};

} // namespace FrameWidgetTesting
