/*
 * Checks the version data at both ends: the values that CVersionInfo reports, and the header that
 * the CMake script writes from a template and the BUILD_TAG environment variable. The second check
 * runs CMake as a child process and reads the generated file back, so it needs VELTRANO_SOURCE_DIR
 * to name the source tree. Both compare exact text, so a version change has to be carried into the
 * expected strings here.
 */
#include "Veltrano3/shell/VersionInfo.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the version script as the build does and returns the header it writes.
QByteArray generateValues(const QTemporaryDir& folder, const QString& buildTag, bool setTag)
{
    const QString source = qEnvironmentVariable("VELTRANO_SOURCE_DIR") + "/Veltrano3/shell/";
    const QString output = folder.filePath("VersionInfoValues.h");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A tag inherited from the surrounding build would otherwise reach the child process and spoil
    // the case that wants none.
    environment.remove("BUILD_TAG");
    if (setTag)
        environment.insert("BUILD_TAG", buildTag);
    QProcess cmake;
    cmake.setProcessEnvironment(environment);
    // The definitions have to stand before -P, because CMake hands a script only those given ahead
    // of it.
    cmake.start(VELTRANO_CMAKE, {"-DTEMPLATE=" + source + "VersionInfoValues.h.in", "-DOUTPUT=" + output,
                                 "-DCOMPILER=GNU", "-P", source + "VersionInfo.cmake"});
    // Also taken when CMake could not start or ran past 60 seconds; the empty result then fails
    // the caller's checks as well.
    if (!cmake.waitForFinished(60000) || cmake.exitCode() != 0) {
        ADD_FAILURE() << cmake.readAllStandardError().toStdString();
        return QByteArray();
    }
    QFile header(output);
    if (!header.open(QIODevice::ReadOnly))
        return QByteArray();
    return header.readAll();
}

} // namespace

TEST(VersionInfoTest, KeysInOrderAndValues)
{
    const CVersionInfo info;
    QStringList keys;
    for (const auto& entry : info.getEntries())
        keys.append(entry.first);
    EXPECT_EQ(keys, (QStringList{"Company name", "Product name", "Product version", "File description",
                                 "Original filename", "File version", "Legal copyright", "Legal trademarks",
                                 "Internal name", "Comments", "Compiled by", "Build date", "Compiler",
                                 "Compiler version", "Compiler platform"}));
    EXPECT_EQ(info.getValue("File version"), "5.0.1.65");
    EXPECT_EQ(info.getFileVersion(), "5.0.1.65");
    EXPECT_EQ(info.getValue("Product version"), "5.0");
    EXPECT_EQ(info.getValue("Company name"), "Quorvale");
    EXPECT_EQ(info.getValue("Compiled by"), "Quorvale");
    EXPECT_EQ(info.getValue("Original filename"), "Veltrano");
    EXPECT_EQ(info.getValue("Build date"), "2024-04-22");
    EXPECT_FALSE(info.getValue("Compiler").isEmpty());
    EXPECT_FALSE(info.getValue("Compiler version").isEmpty());
    EXPECT_FALSE(info.getValue("Compiler platform").isEmpty());
    EXPECT_EQ(info.getValue("Unknown key"), "");
    // Lookup is case-sensitive: "file version" misses the entry "File version" and gives the same
    // empty string as an unknown key.
    EXPECT_EQ(info.getValue("file version"), "");
}

TEST(VersionInfoTest, CommentsComeFromBuildTagAtConfigureTime)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* tag;
        bool set;
        const char* line;
    } cases[] = {
        {"ci-42", true, "VeltranoBuildTag[] = \"ci-42\";"},
        {"", false, "VeltranoBuildTag[] = \"${env.BUILD_TAG}\";"},
        {"", true, "VeltranoBuildTag[] = \"${env.BUILD_TAG}\";"},
        // Characters that would end the C++ literal are escaped.
        {"a\"b\\c", true, "VeltranoBuildTag[] = \"a\\\"b\\\\c\";"},
    };
    // The cases share one folder, so each run replaces the header of the run before.
    for (const auto& testCase : cases) {
        const QByteArray header = generateValues(folder, testCase.tag, testCase.set);
        EXPECT_TRUE(header.contains(testCase.line)) << testCase.tag << "\n" << header.toStdString();
        EXPECT_TRUE(header.contains("VeltranoCompiler[] = \"GNU\";"));
    }
}
