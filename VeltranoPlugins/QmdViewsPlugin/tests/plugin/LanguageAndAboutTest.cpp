// The plug-in's own translation file below the documents folder, its menu
// and its about box.
#include "support/LoadedPlugin.h"

#include "TestSupport/ModalAnswer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

namespace {

// A German translation made by the Qt tools from a small source file.
bool makeGermanTranslation(const QString& folder)
{
    // Creates missing parent folders as well; opening the file below would not create them.
    QDir().mkpath(folder);
    const QString source = folder + QStringLiteral("/QMD Views Plugin_de.ts");
    QFile ts(source);
    if (!ts.open(QIODevice::WriteOnly))
        return false;
    // Qt finds a translation by context and source text together, so the context names and the
    // English texts must match those used in the plug-in exactly. A text changed there stays
    // English until it is changed here too.
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
             "<context><name>FQmdBScanView</name><message><source>QMD BScan</source>"
             "<translation>QMD B-Bild</translation></message></context>\n"
             "<context><name>FMeasuredDataView</name><message><source>QMD Measured Data</source>"
             "<translation>QMD Messdaten</translation></message><message><source>Distance threshold</source>"
             "<translation>Abstandsschwelle</translation></message></context>\n"
             "<context><name>CQmdViewsPlugin</name><message><source>Start</source>"
             "<translation>Starten</translation></message><message><source>Show BScan...</source>"
             "<translation>B-Bild zeigen...</translation></message></context>\n</TS>\n");
    ts.close();
    QProcess lrelease;
    // The arguments go over as a list, so the spaces in the file name need no quoting.
    lrelease.start(QStringLiteral(QMD_LRELEASE),
                   {source, QStringLiteral("-qm"), folder + QStringLiteral("/QMD Views Plugin_de.qm")});
    // The order of the conditions matters: the exit code is read only once the tool has finished
    // within 30 seconds, and the source file is removed only after a success. That leaves the .qm
    // file alone in the folder.
    return lrelease.waitForFinished(30000) && lrelease.exitCode() == 0 && QFile::remove(source);
}

} // namespace

using LanguageAndAbout = LoadedPlugin;

TEST_F(LanguageAndAbout, LoadsItsTranslationAndRetitlesTheBScanView)
{
    handOver();
    ASSERT_TRUE(makeGermanTranslation(docs() + QStringLiteral("Plugins/Translations")));
    // Both views are opened before the language changes, so the test covers the retranslation of
    // widgets that already exist, not just the texts of new ones.
    QWidget* view = telvor()->getGuiWidget(BScanViewId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("QMD BScan"));
    QWidget* measured = telvor()->getGuiWidget(MeasuredDataViewId);
    ASSERT_TRUE(measured);
    auto* threshold = measured->findChild<QLabel*>(QStringLiteral("lab_distanceValue2"));
    ASSERT_TRUE(threshold);

    // The code "de" is also the ending of the file made above, "QMD Views Plugin_de.qm". The texts
    // are compared only after the apply step.
    language()->prepareLanguangeChange(QStringLiteral("de"));
    language()->applyLanguangeChange();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("QMD B-Bild"));
    EXPECT_EQ(measured->windowTitle(), QStringLiteral("QMD Messdaten"));
    EXPECT_EQ(threshold->text(), QStringLiteral("Abstandsschwelle"));
    // This action is found under the same key in both languages and only its text changes, unlike
    // the view actions below.
    EXPECT_EQ(action(QStringLiteral("startProcessing"))->text(), QStringLiteral("Starten"));
    // The view actions' keys follow their texts.
    EXPECT_NE(action(QStringLiteral("B-Bild zeigen...")), nullptr);
    EXPECT_EQ(action(QStringLiteral("Show BScan...")), nullptr);

    // English needs no file: the translator is only removed.
    language()->prepareLanguangeChange(QStringLiteral("en"));
    // The German file is still in its folder at this point, so the English texts cannot come back
    // merely because the file is missing.
    language()->applyLanguangeChange();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("QMD BScan"));
    EXPECT_EQ(threshold->text(), QStringLiteral("Distance threshold"));
    EXPECT_EQ(action(QStringLiteral("startProcessing"))->text(), QStringLiteral("Start"));
    EXPECT_NE(action(QStringLiteral("Show BScan...")), nullptr);
    measured->close();
    view->close();
    // Deletions put off with deleteLater wait for an event loop, and none runs here, so they are
    // delivered by hand. The view pointers must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked last, so a message reported while loading the translation, switching back or closing
    // the views would also fail the test.
    EXPECT_TRUE(host->messages.isEmpty());
}

TEST_F(LanguageAndAbout, MenuNeedsANameAndTheAboutBoxShowsNameAndVersion)
{
    handOver();
    ITelvorPlugin* plugin = telvor();
    const QString name = plugin->getName(), version = plugin->getVersion(), author = plugin->getAuthor(),
                  company = plugin->getCompany(), copyright = plugin->getCopyright();
    // Only the name is emptied and the other four values are passed back unchanged, so the missing
    // menu can be put down to the name alone.
    plugin->setPluginInfo(QString(), version, author, company, copyright);
    EXPECT_EQ(plugin->getMenu(), nullptr);
    // The name has to be restored before the menu is asked for again; the about box title checked
    // below contains it too.
    plugin->setPluginInfo(name, version, author, company, copyright);
    QMenu* menu = plugin->getMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("QMD Views Plugin"));
    QStringList entries;
    // Separators are written as "-", so the comparison covers the grouping of the entries as well
    // as their order.
    for (QAction* entry : menu->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries, (QStringList{"Start", "Stop", "-", "Save snapshot", "Save image sequence", "-", "Fit to window",
                                    "Show status", "-", "Flip horizontally", "Flip vertically", "-",
                                    "No image rotation", "Rotate by 90 degree ccw", "Rotate by 180 degree ccw",
                                    "Rotate by 270 degree ccw"}));

    QString title, text;
    // The answer has to be in place before the action is triggered, because a modal box holds up
    // trigger() until it is closed.
    TestSupport::ModalAnswer answer([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box)
            return false;
        // Title and text are copied out before the click, since the box may be gone once trigger()
        // has returned.
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    action(QStringLiteral("showAboutBox"))->trigger();
    // Tells a box that never appeared from one with wrong texts; in the first case title and text
    // would just be empty.
    EXPECT_TRUE(answer.wasAnswered());
    // The title is the plug-in's name and version joined by a space: "QMD Views Plugin" and "1.1".
    EXPECT_EQ(title, QStringLiteral("QMD Views Plugin 1.1"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<H1>QMD Views Plugin Version 1.1</H1>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvale")));
}
