// A controller that asks the real program for a font from a folder of its
// choosing, under Xvfb against the demo controller served from this process:
// a font in a folder the controller names outside the font folders (plainly,
// by "..", or through a link) is never read or sent, and the message log
// names the request and the path; a folder inside the font folders still
// works.
#include "QorSim/DataCommands.h"
#include "support/InProcessDemo.h"
#include "TestSupport/WaitBounds.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <optional>
#include <string>

namespace ControllerFileRequestsEndToEnd {

using namespace ProgramProbe;
using namespace std::chrono_literals;

class ControllerFileRequests : public InProcessDemoTest
{
protected:
    QString messages() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool writeFile(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // ACK: true, NAK: false, no answer: none.
    std::optional<bool> askForFont(const std::string& name, const QString& folder)
    {
        auto request = QorSim::CSimulator::makeRequest("UploadFont");
        request->addChild<TLV_Kovlink::TOBJ_NAME>(name);
        request->addChild<TLV_Kovlink::TOBJ_NAME>(folder.toStdString());
        const uint32_t id = controller->sendRequest(*request);
        const auto answer = controller->frames().waitForResponse(id, std::chrono::milliseconds(TestSupport::WaitBoundMs));
        if (!answer)
            return std::nullopt;
        return bool(TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_ACK>(answer->child(0)));
    }
};

TEST_F(ControllerFileRequests, AFontFolderOutsideTheFontFoldersIsRefusedAndNamedInTheMessages)
{
    const QString privateFolder = home.filePath(QStringLiteral("private"));
    const QString fonts = home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Fonts"));
    ASSERT_TRUE(writeFile(privateFolder + QStringLiteral("/notes.fdt"), "private notes"));
    ASSERT_TRUE(writeFile(fonts + QStringLiteral("/extra/Mono.fdt"), "mono-font!!!"));
    ASSERT_NO_FATAL_FAILURE(startWithDemo({}));
    // Connected: the navigator shows the controller's jobs, the font folders are set.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return navigatorRow(state, {"Jobs"}).contains("centre"); },
                              60000))
        << program.readAll().toStdString();
    ASSERT_TRUE(QFile::link(privateFolder, fonts + QStringLiteral("/out")));

    const QString named[] = {privateFolder, fonts + QStringLiteral("/../../../../private"),
                             fonts + QStringLiteral("/out")};
    for (const QString& folder : named) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(askForFont("notes", folder), false);
        // The refusal is logged with its name, the request and the path.
        EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
            const QString log = messages();
            return log.contains(QStringLiteral("CL_REQUEST_PATH_REFUSED")) && log.contains(QStringLiteral("UploadFont")) &&
                   log.contains(folder);
        }, 20000)) << messages().toStdString();
    }
    EXPECT_TRUE(commands.data->fonts().empty());

    // A folder inside the font folders, named as it lies or relative to them.
    EXPECT_EQ(askForFont("Mono", fonts + QStringLiteral("/extra")), true);
    EXPECT_EQ(askForFont("Mono", QStringLiteral("extra")), true);
    const auto uploaded = commands.data->fonts();
    ASSERT_EQ(uploaded.size(), 2u);
    EXPECT_EQ(std::string(uploaded[0].begin(), uploaded[0].end()), "mono-font!!!");
    screenshot(QStringLiteral("controller-file-requests-end-to-end.png"));
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace ControllerFileRequestsEndToEnd
