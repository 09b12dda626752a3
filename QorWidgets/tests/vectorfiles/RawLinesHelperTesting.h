#pragma once

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/options/ApplicationOptions.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/FloatOption.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace RawLinesHelperTesting {

struct Received
{
    QObject* sender = nullptr;
    QString name;
    QString caller;
    TLV_Common::TMessageParameters parameters;
    // As the message view takes it when the report arrives: the sender may be gone later.
    QString senderName;

    QString parameter(const char* key) const { return parameters.value(QLatin1String(key)).toString(); }
};

// Collects the widget library's messages while it lives.
class MessageCollector : public QObject
{
public:
    MessageCollector()
    {
        m_connection = connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, this,
                               [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString name,
                                      QString caller, TLV_Common::TMessageParameters parameters) {
                                   messages.push_back({sender, name, caller, parameters,
                                                       TLV_Common::CGenericMessageHandler::nameOfSender(sender)});
                               });
        // Reports held while nobody listened arrive on connecting.
        messages.clear();
    }
    ~MessageCollector() override { disconnect(m_connection); }

    std::vector<Received> messages;

private:
    QMetaObject::Connection m_connection;
};

// The option groups the program creates, with its defaults, in an INI file.
class TestOptions
{
public:
    explicit TestOptions(const QString& fileName, bool withImportOptions = true)
        : options(std::make_unique<TLV_Common::CApplicationOptions>(fileName))
    {
        if (withImportOptions) {
            flatness = options->createFloatOption("VectorImportParameters", "Flatness", 0.05);
            runOptimize = options->createBooleanOption("VectorImportParameters", "RunOptimize", true);
        }
        tolerance = options->createFloatOption("RawLinesOptimizationParameters", "PositionTolerance", 0.0001);
        const struct
        {
            const char* key;
            bool value;
        } switches[] = {{"RemoveDuplicatedPaths", true}, {"RemoveDuplicatedReversedPaths", true},
                        {"AutojoinPaths", true},         {"AutojoinReversedPaths", true},
                        {"RemoveDegeneratedLines", true}, {"CloseSubpaths", false},
                        {"MinimizeJumpDistances", false}};
        for (const auto& s : switches)
            optimizationSwitches.push_back(options->createBooleanOption("RawLinesOptimizationParameters", s.key, s.value));
        options->writeSettings();
        options->readSettings();
    }

    std::unique_ptr<TLV_Common::CApplicationOptions> options;
    TLV_Common::CFloatOption* flatness = nullptr;
    TLV_Common::CBooleanOption* runOptimize = nullptr;
    TLV_Common::CFloatOption* tolerance = nullptr;
    std::vector<TLV_Common::CBooleanOption*> optimizationSwitches;
};

// Watches for top-level widgets while the code under test runs its own event
// loops: every modal dialog is handed to 'onModal' (which must close it) and
// every visible widget of type W to 'onWidget'.
class DialogWatch : public QObject
{
public:
    explicit DialogWatch(std::function<void(QWidget*)> onModal) : m_onModal(std::move(onModal))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start(0);
    }
    std::function<void(QWidget*)> onVisible; // optional, called for every visible top-level widget
    int modalCount = 0;

private:
    void poll()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal != m_lastModal) {
                m_lastModal = modal;
                ++modalCount;
                m_onModal(modal);
            }
        }
        if (onVisible)
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible())
                    onVisible(widget);
    }

    std::function<void(QWidget*)> m_onModal;
    QPointer<QWidget> m_lastModal;
    QTimer m_timer;
};

// Presses Ok or Cancel of a dialog's button box.
inline void pressButton(QWidget* dialog, bool accept)
{
    if (auto* box = dialog->findChild<QDialogButtonBox*>())
        if (QAbstractButton* button = box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel))
            button->click();
}

// For DialogWatch::onVisible: presses "Abort" of the first progress dialog
// seen and notes it.
inline std::function<void(QWidget*)> abortProgress(bool& aborted)
{
    return [&aborted](QWidget* widget) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (!progress || aborted)
            return;
        for (QPushButton* button : progress->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Abort")) {
                aborted = true;
                button->click();
            }
    };
}

} // namespace RawLinesHelperTesting
