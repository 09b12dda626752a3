#pragma once

// The signal-stream recorder of the real program against the simulator
// program's demo controller, under Xvfb: the recorder's widgets as the probe
// reports them, and the recorder opened as an operator opens it.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gtest/gtest.h>

#include <string>

namespace RecorderProbe {

const QString kCartesian = QStringLiteral("CommandedScannerPositionXYZ: mmCartesianSample");

// Inside the recorder view: other views have widgets of the same names.
inline QJsonObject recorderObject(const QJsonObject& report, const char* name)
{
    return ProgramProbe::reportedObject(report, QStringLiteral("CTssRecorderViewWidget/") + QLatin1String(name));
}

inline bool usable(const QJsonObject& report, const char* name)
{
    const QJsonObject entry = recorderObject(report, name);
    return entry.value("enabled").toBool() && entry.value("visible").toBool();
}

// The entry of that text among menu or list entries.
inline QJsonObject entryNamed(const QJsonArray& entries, const QString& text)
{
    for (const QJsonValue& entry : entries)
        if (entry.toObject().value("text").toString() == text)
            return entry.toObject();
    return QJsonObject();
}

class RecorderTest : public ProgramProbe::EndToEndTest
{
protected:
    std::string shown() const { return QJsonDocument(report).toJson().toStdString(); }

    // Serves the demo and starts the program, reporting the objects, with
    // recordings stored in the folder; then the controller in context and
    // View > Timed Signal Stream Recorder.
    void openRecorder(const QString& folder, const QStringList& objects)
    {
        {
            QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                             QSettings::IniFormat);
            seeded.setValue(QStringLiteral("TssRecorder/StoragePath"), folder);
        }
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, objects));
        ASSERT_TRUE(waitForReport(
            [](const QJsonObject& state) {
                return state.value("rows").toArray().size() == 1 && state.contains("firstRow")
                       && !entryNamed(state.value("menuBar").toArray(), QStringLiteral("View")).isEmpty();
            },
            60000))
            << shown();
        ASSERT_TRUE(ProgramProbe::click(ProgramProbe::pointOf(report.value("firstRow"))));
        ASSERT_TRUE(ProgramProbe::click(ProgramProbe::pointOf(
            entryNamed(report.value("menuBar").toArray(), QStringLiteral("View")).value("centre"))));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
            return !entryNamed(state.value("popupMenu").toArray(), QStringLiteral("Timed Signal Stream Recorder"))
                        .isEmpty();
        })) << shown();
        ASSERT_TRUE(ProgramProbe::click(ProgramProbe::pointOf(
            entryNamed(report.value("popupMenu").toArray(), QStringLiteral("Timed Signal Stream Recorder"))
                .value("centre"))));
    }

    // A message box of that title is open; its text.
    QString messageBox(const QString& title)
    {
        if (!waitForReport([&title](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() == QLatin1String("QMessageBox")
                       && state.value("modal").toObject().value("title").toString() == title;
            }))
            return QStringLiteral("(no box \"%1\")").arg(title);
        return ProgramProbe::reportedObject(report, QStringLiteral("qt_msgbox_label")).value("text").toString();
    }

    // Return presses the open box's default button (Yes of a question, OK);
    // true once the box of that title has gone (another may follow it).
    bool answerWithReturn(const QString& title)
    {
        return ProgramProbe::runTool(QStringLiteral("xdotool key Return")) && waitForReport([&title](const QJsonObject& state) {
                   return state.value("modal").toObject().value("title").toString() != title;
               });
    }
};

} // namespace RecorderProbe
