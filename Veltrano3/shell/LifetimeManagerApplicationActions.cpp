// The lifetime manager's slots for the actions that concern the program as a
// whole: closing, about boxes, the message list, the folders, preferences,
// language and the application style.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "QorWidgets/generic/GenericColorSelectButton.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManager.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/dialogs/AboutDialog.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/interfaces/IPreferencesWidget.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginDialog.h"
#include "Veltrano3/preferences/ApplicationLogPrefWidget.h"
#include "Veltrano3/preferences/DataStoragePrefWidget.h"
#include "Veltrano3/preferences/FontsPrefWidget.h"
#include "Veltrano3/preferences/MessageLogPrefWidget.h"
#include "Veltrano3/preferences/MessageViewPrefWidget.h"
#include "Veltrano3/preferences/PensPrefWidget.h"
#include "Veltrano3/preferences/PluginPrefWidget.h"
#include "Veltrano3/preferences/PreferencesDialog.h"
#include "Veltrano3/preferences/RequestLogPrefWidget.h"
#include "Veltrano3/preferences/ScriptEditorPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorBackgroundPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorCommonPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorPagePrefWidget.h"
#include "Veltrano3/preferences/VectorEditorPensPrefWidget.h"
#include "Veltrano3/preferences/VectorEditorViewPrefWidget.h"
#include "Veltrano3/preferences/VeltranoCommonPrefWidget.h"
#include "Veltrano3/preferences/VeltranoExperimentalPrefWidget.h"
#include "Veltrano3/preferences/VeltranoGuiPrefWidget.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/MessageViewWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMessageBox>
#include <QPalette>
#include <QUrl>

#include <optional>

namespace {

// Serves the program-wide user actions, from closing windows to choosing a language. The slots
// hand their work as a lambda to runApplicationAction, which turns exceptions into entries of the
// message handler and, where a slot passes it, has the context-menu object forgotten. Settings
// travel through m_StandardOptions: the message-view and language slots write a value there, and
// on_styleChanged reads one back to restyle the application. The manager's pointers may be null,
// and a slot that lacks one it needs does nothing. The preferences slot does the most: it builds
// the dialog, watches its Apply passes, refreshes open editors and saves the options. Language
// actions reach their slot only after connectLanguageActions has run.
const QString g_StyleName = QStringLiteral("Fusion");
const QString g_StyleSheetResource = QStringLiteral(":/stylesheets/Resources/StyleSheets/lessLines.qss");

// Reports what a slot throws with the slot's place instead of letting it
// leave through Qt's signal delivery; the action object is forgotten on
// every way out.
template <typename Body>
void runApplicationAction(QObject* manager, QPointer<QObject>* actionObject, const char* slot, Body body)
{
    // The guard stands outside the try block, so it is destroyed after a catch handler has run: a
    // failure is reported first and the action object forgotten afterwards. A null actionObject is
    // what on_styleChanged passes to leave the object alone.
    TLV_Common::CSmartReference guard(actionObject);
    try {
        // A return inside a slot's lambda leaves only the lambda; control still comes back here
        // and the guard still does its work.
        body();
    } catch (const std::exception& exception) {
        // The slot name is given without parentheses, since they are added here: "on_styleChanged"
        // is reported as "CVeltranoLifetimeManager::on_styleChanged()". The name is read as
        // Latin-1, the exception text in the local 8-bit encoding.
        CVeltranoMessageHandler::instance()->appendException(
            manager, QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(slot)),
            QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            manager, QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(slot)));
    }
}

// Builds the colours for style choice 2. Calling setColor with a role and no group sets the
// active, inactive and disabled groups alike, so widgets in these three states share the colours
// below. Roles not named here stay as the default-constructed palette leaves them.
QPalette darkPalette()
{
    QPalette palette;
    const QColor dark(53, 53, 53);
    const QColor blue(42, 130, 218);
    palette.setColor(QPalette::Window, dark);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(25, 25, 25));
    palette.setColor(QPalette::AlternateBase, dark);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, dark);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, blue);
    palette.setColor(QPalette::Highlight, blue);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// Without a program that opens folders the user still gets the folder's path,
// in a text that can be selected and copied.
// Qt opens folders with one of these and warns on the terminal when none is
// there; without one the path is shown instead, and nothing is warned.
bool hasFolderLauncher()
{
    // findExecutable searches the directories of PATH and returns an empty string when it finds
    // nothing. One hit is enough, so the order of the names does not affect the result.
    for (const char* launcher : {"xdg-open", "kfmclient", "gnome-open"})
        if (!QStandardPaths::findExecutable(QLatin1String(launcher)).isEmpty())
            return true;
    return false;
}

// Tries the desktop's file manager first and falls back to a message entry plus a modal box. The
// slot argument only labels the entry, so it has to be the name of the calling slot.
void openFolder(QObject* manager, QWidget* window, const QString& operation, const QString& path, const char* slot)
{
    // The order of the two conditions matters: openUrl is not even called without a launcher,
    // which keeps Qt's terminal warning away. If openUrl returns false, control goes on to the
    // same fallback as a missing launcher.
    if (hasFolderLauncher() && QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path))))
        return;
    const QString folder = QDir::toNativeSeparators(path);
    // After the place, the arguments go in pairs of a key and its text: OPERATION, CAUSE, REMEDY.
    // The entry is written before the box opens, because exec() blocks until the user closes it.
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_OperationFailed, manager, QStringLiteral("CVeltranoLifetimeManager::%1()").arg(QLatin1String(slot)),
        QStringLiteral("OPERATION"), operation, QStringLiteral("CAUSE"),
        QCoreApplication::translate("CVeltranoLifetimeManager", "no program to open folders was found."),
        QStringLiteral("REMEDY"),
        QCoreApplication::translate("CVeltranoLifetimeManager", "Open the folder %1 with a file manager.").arg(folder));
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("CVeltranoLifetimeManager", "Folder not opened"),
                    QCoreApplication::translate("CVeltranoLifetimeManager",
                                                "No program to open folders was found. The folder is:\n\n%1")
                        .arg(folder),
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("folderNotOpenedBox"));
    // By default Qt guesses whether a text is rich text; plain text makes sure that a path
    // containing characters such as "<" is shown exactly as it is.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace

// Rebuilds the look from the same starting point at each call, so the result does not depend on
// the previous choice. Choice 0 gives the start palette without a style sheet, 1 the start palette
// with the sheet, 2 the dark palette without a sheet. Without options the choice counts as 0.
void CVeltranoLifetimeManager::on_styleChanged()
{
    // Not an action: the context-menu object stays.
    runApplicationAction(this, nullptr, "on_styleChanged", [this] {
        // The palette of the first call is the one every later choice starts from.
        static std::optional<QPalette> startPalette;
        // This must come before the first setPalette. If the palette were read later, a change
        // from choice 2 to 0 could take the dark colours for the starting ones. The variable is
        // static, so it is kept for the life of the process.
        if (!startPalette)
            startPalette = QGuiApplication::palette();
        QApplication::setPalette(*startPalette);
        const int choice = m_StandardOptions ? m_StandardOptions->getGUIUsedStyle()->getValue() : 0;
        // Linux has no "WindowsVista" style: Fusion stands in for every choice.
        if (choice == 2)
            QApplication::setPalette(darkPalette());
        QApplication::setStyle(g_StyleName);
        // Clearing the sheet is needed when the user leaves choice 1; otherwise its rules would go
        // on covering the palette just set.
        if (choice != 1) {
            qApp->setStyleSheet(QString());
            return;
        }
        // If the resource is missing or cannot be opened, the sheet that is currently set stays,
        // while palette and style have already been changed.
        QFile sheet(g_StyleSheetResource);
        if (!sheet.exists() || !sheet.open(QIODevice::ReadOnly))
            return;
        // Only the text before the first zero byte is used: the bytes "ab\0cd" give the sheet
        // "ab". Without a zero byte indexOf returns -1 and the whole content is taken.
        QByteArray bytes = sheet.readAll();
        const int end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        qApp->setStyleSheet(QString::fromLatin1(bytes));
    });
}

void CVeltranoLifetimeManager::on_action_fileClose_triggered()
{
    // closeAllWindows sends close events, and a window may refuse its own. The program can
    // therefore still be running with open windows after this call.
    runApplicationAction(this, &m_ContextMenuObject, "on_action_fileClose_triggered",
                         [] { QApplication::closeAllWindows(); });
}

void CVeltranoLifetimeManager::on_action_helpAboutVeltrano_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_helpAboutVeltrano_triggered", [] {
        CAboutDialog dialog(nullptr);
        // SetFixedSize ties the dialog to the size hint of its layout, so the user cannot resize
        // it. The pointer is used unchecked: the dialog's constructor has to have installed a
        // layout.
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        dialog.exec();
    });
}

void CVeltranoLifetimeManager::on_action_helpAboutPlugins_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_helpAboutPlugins_triggered", [this] {
        CPluginDialog dialog(m_MainWindow);
        dialog.exec();
    });
}

void CVeltranoLifetimeManager::on_action_helpAboutQt_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_helpAboutQt_triggered", [] { QApplication::aboutQt(); });
}

void CVeltranoLifetimeManager::on_action_messageDeleteAll_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageDeleteAll_triggered", [this] {
        // An empty list stays untouched: clearing it would still announce a change.
        TLV_Common::CMessageList* list = m_MessageManager ? m_MessageManager->getMessageList() : nullptr;
        if (list && !list->isEmpty())
            list->clear();
    });
}

void CVeltranoLifetimeManager::on_action_messageDeleteCurrent_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageDeleteCurrent_triggered", [this] {
        // The message to delete is the context manager's current one, not one passed in by the
        // action. With no current message or no list, nothing is removed.
        TLV_Common::CAbstractMessage* current = m_ContextManager ? m_ContextManager->getMessageContext() : nullptr;
        if (current && m_MessageManager && m_MessageManager->getMessageList())
            m_MessageManager->getMessageList()->removeOne(current);
    });
}

// Copies the check mark of the action into the option. Qt toggles a checkable action before it
// emits triggered, so isChecked() already gives the new state.
void CVeltranoLifetimeManager::on_action_messageFocusLast_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageFocusLast_triggered", [this] {
        // sender() is valid here because the lambda runs synchronously within the slot. It is null
        // when the slot is called directly, and then the action is looked up by name in the main
        // window.
        auto* action = qobject_cast<QAction*>(sender());
        if (!action && m_MainWindow)
            action = m_MainWindow->getAction(QStringLiteral("messageFocusLast"));
        if (action && m_StandardOptions)
            m_StandardOptions->getMessageViewFocusLastMessage()->setValue(action->isChecked());
    });
}

void CVeltranoLifetimeManager::on_action_messageShowDetails_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageShowDetails_triggered", [this] {
        // View mode 1 stands for the details and 0, set by the next slot, for the list. Only the
        // option is written; the view itself is not touched here.
        if (m_StandardOptions)
            m_StandardOptions->getMessageViewViewMode()->setValue(1);
    });
}

void CVeltranoLifetimeManager::on_action_messageShowList_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageShowList_triggered", [this] {
        if (m_StandardOptions)
            m_StandardOptions->getMessageViewViewMode()->setValue(0);
    });
}

void CVeltranoLifetimeManager::on_action_messageShowNext_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageShowNext_triggered", [this] {
        // qobject_cast returns null for a null pointer as well as for another class, so a missing
        // main window, a missing view and a view of a different type all end without effect. The
        // slot for the previous message relies on the same rule.
        if (auto* view = qobject_cast<CMessageViewWidget*>(m_MainWindow ? m_MainWindow->getMessageView() : nullptr))
            view->process_showNextMessage();
    });
}

void CVeltranoLifetimeManager::on_action_messageShowPrevious_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_messageShowPrevious_triggered", [this] {
        if (auto* view = qobject_cast<CMessageViewWidget*>(m_MainWindow ? m_MainWindow->getMessageView() : nullptr))
            view->process_showPreviousMessage();
    });
}

void CVeltranoLifetimeManager::on_action_optionsExploreDocuments_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_optionsExploreDocuments_triggered", [this] {
        // The slot name appears twice, once for the exception report and once for openFolder's
        // entry; keep both in step when renaming.
        if (m_Environment)
            openFolder(this, m_MainWindow, tr("Explore documents"), m_Environment->documentsPath(),
                       "on_action_optionsExploreDocuments_triggered");
    });
}

void CVeltranoLifetimeManager::on_action_optionsExploreApplicationData_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_optionsExploreApplicationData_triggered", [this] {
        if (m_Environment)
            openFolder(this, m_MainWindow, tr("Explore application data"), m_Environment->appDataPath(),
                       "on_action_optionsExploreApplicationData_triggered");
    });
}

// Shows the preferences modally and deals with the consequences once the dialog has closed. The
// pages are children of the dialog on the stack, which deletes them at the end of the lambda;
// until then the raw page pointers stay valid, also after exec() has returned.
void CVeltranoLifetimeManager::on_action_optionsPreferences_triggered()
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_optionsPreferences_triggered", [this] {
        CPreferencesDialog dialog(nullptr);
        // These five pages are created ahead of the others because the code below needs some of
        // them by name, for the colour connections and for isModified(). Creating them does not
        // place them: their position follows from the addPreferencesWidget calls.
        auto* viewPage = new CVectorEditorViewPrefWidget(&dialog);
        auto* backgroundPage = new CVectorEditorBackgroundPrefWidget(&dialog);
        auto* pagePage = new CVectorEditorPagePrefWidget(&dialog);
        auto* pensPage = new CVectorEditorPensPrefWidget(&dialog);
        auto* commonPage = new CVectorEditorCommonPrefWidget(&dialog);
        dialog.addPreferencesWidget(new CVeltranoCommonPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CVeltranoGuiPrefWidget(&dialog));
        // The experimental page is offered only if the support option was given on the command
        // line.
        if (m_CommandLineOptions && isOptionSet(m_CommandLineOptions->getSupportOption()))
            dialog.addPreferencesWidget(new CVeltranoExperimentalPrefWidget(&dialog));
        // The explicit element type is required: the pages have different classes, and a plain
        // braced list would not deduce a common pointer type.
        for (QWidget* page : std::initializer_list<QWidget*>{viewPage, backgroundPage, pagePage, pensPage, commonPage})
            dialog.addPreferencesWidget(page);
        dialog.addPreferencesWidget(new CMessageViewPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CPluginPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CFontsPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CPensPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CDataStoragePrefWidget(&dialog));
        dialog.addPreferencesWidget(new CScriptEditorPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CRequestLogPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CMessageLogPrefWidget(&dialog));
        dialog.addPreferencesWidget(new CApplicationLogPrefWidget(&dialog));

        // The default pen's colour is shown on two pages; each follows the other.
        connect(viewPage->getStandardObjectsColorButton(), &CGenericColorSelectButton::colorChanged, pensPage,
                &CVectorEditorPensPrefWidget::on_defaultPenColorChanged);
        connect(pensPage->getDefaultPenColorButton(), &CGenericColorSelectButton::colorChanged, viewPage,
                &CVectorEditorViewPrefWidget::on_defaultPenColorChanged);

        // Each Apply compares anew, so a later pass clears the flags of an earlier
        // one: the editors re-read when any pass changed what they draw with.
        bool editorPreferencesChanged = false;
        connect(&dialog, &CPreferencesDialog::preferencesApplied, &dialog, [&] {
            // For example, a first Apply changes a view setting and makes the flag true; a second
            // Apply without changes finds isModified() false, yet the flag stays true through the
            // leading term.
            editorPreferencesChanged = editorPreferencesChanged || viewPage->isModified() || commonPage->isModified()
                || pagePage->isModified();
        });

        dialog.exec();

        // The refresh waits until the dialog is closed, so several Apply passes cost the editors
        // one re-read.
        if (editorPreferencesChanged && m_ViewManager) {
            for (QWidget* dock : m_ViewManager->getViewsByClassName(QStringLiteral("CVectorEditorDockWidget"))) {
                auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
                // The method is called by name, so this code needs no editor view class.
                // "applyPreferences" must remain a slot or invokable method of the view: a rename
                // would not fail to compile, the call would just no longer arrive.
                if (QWidget* view = viewDock ? viewDock->getView() : nullptr)
                    QMetaObject::invokeMethod(view, "applyPreferences");
            }
        }
        // The result of exec() plays no part: what decides is whether the options are dirty.
        // validate() runs before writeSettings() so that the values are checked before they are
        // stored.
        if (m_StandardOptions && m_StandardOptions->isDirty()) {
            m_StandardOptions->validate();
            m_StandardOptions->writeSettings();
        }
    });
}

void CVeltranoLifetimeManager::on_action_optionsSwitchLanguage_triggered(QAction* action)
{
    runApplicationAction(this, &m_ContextMenuObject, "on_action_optionsSwitchLanguage_triggered", [this, action] {
        // The language comes from the action's data, not from its visible text, so the menu text
        // can change without affecting the option.
        if (action && m_StandardOptions)
            m_StandardOptions->getPreferencesLanguage()->setValue(action->data().toString());
    });
}

// Connects the main window's language actions to the slot. Call it once the window has its
// actions, and once per set: connections to lambdas cannot be made unique, so a second call would
// run the slot twice per click.
void CVeltranoLifetimeManager::connectLanguageActions()
{
    if (!m_MainWindow)
        return;
    for (QAction* action : m_MainWindow->getLanguageActions())
        if (action)
            connect(action, &QAction::triggered, this, [this, action] { on_action_optionsSwitchLanguage_triggered(action); });
}
