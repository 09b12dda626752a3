#pragma once

#include "support/SimpleWidgetTest.h"

#include "QorSim/JobSelection.h"
#include "QorWidgets/simple/QorSimpleJobSelector.h"

#include <QAbstractItemView>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace FrameProxyTesting {

// A controller with the jobs Default, A and B and no selected job, whose
// JobSelect changes the selected node as the controller does. Requests give
// up after Kovlink's shortest wait limit, one unit of 10 s (read from the
// environment when the controller is made).
class CJobSelectorTest : public CSimpleWidgetTest
{
protected:
    CJobSelectorTest()
        : selection(simulator, nodes, commands.jobs)
    {
    }

    void SetUp() override
    {
        nodes->tree().loadJobSelectionFixture();
        setenv("LV_REQUESTTIMEOU", "1", 1);
        CSimpleWidgetTest::SetUp();
        unsetenv("LV_REQUESTTIMEOU");
    }

    QorSimpleJobSelector* boundSelector()
    {
        auto* box = new QorSimpleJobSelector(&proxy);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        proxy.show();
        settleBound();
        return box;
    }

    // The user opens the list and chooses the entry with that text.
    static void choose(QComboBox* box, const QString& text)
    {
        box->showPopup();
        QAbstractItemView* view = box->view();
        view->setCurrentIndex(box->model()->index(box->findText(text), 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    std::vector<std::vector<std::string>> jobSelects() const { return argumentsOf("JobSelect"); }

    std::string selectedOnController() const
    {
        std::string type;
        QorSim::CSimValue value;
        nodes->tree().nodeInfo("stat.job.SelectedNode", type, value);
        return value.text;
    }

    static constexpr std::chrono::seconds waitLimit{10};
    QorSim::CJobSelection selection;
};

} // namespace FrameProxyTesting
