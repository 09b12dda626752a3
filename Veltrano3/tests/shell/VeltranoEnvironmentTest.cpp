/*
 * Tests how CVeltranoEnvironment derives its data and program folders from the documents folder
 * and how the data path mode selects what the getters return. A temporary documents tree provides
 * both the folders and a ready environment. The mode test builds its own environments instead,
 * setting the documents path, initialising the folders and choosing the mode in that order before
 * it calls setters and getters. The last test reaches the same object through its Qt interface.
 */
#include "Veltrano3/shell/VeltranoEnvironment.h"

#include "support/TemporaryDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class VeltranoEnvironmentTest : public ::testing::Test
{
public:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // could not be created.
    void SetUp() override { ASSERT_TRUE(m_Temporary.isValid()); }

    QString folder(const QString& name) const { return m_Temporary.folder(name); }
    // A folder that exists, given without the trailing separator.
    QString existing(const QString& name) const
    {
        const QString path = QDir::toNativeSeparators(m_Temporary.root.path() + "/" + name);
        // mkpath also succeeds when the folder is there already. The mode cases rely on this,
        // since they ask for the same name once for the setter and once more for the expected
        // value.
        QDir().mkpath(path);
        return path;
    }

    // Must stay the first member: the two references below bind to parts of it, and members are
    // initialised in order of declaration.
    TemporaryDocuments m_Temporary;
    const QString& m_Documents = m_Temporary.documents;
    CVeltranoEnvironment& m_Environment = m_Temporary.environment;
};

} // namespace

TEST_F(VeltranoEnvironmentTest, InitDataPathsCreatesTheDataFolders)
{
    // This body does not call initDataPaths, so it depends on the environment in m_Temporary
    // having been initialised already.
    for (const char* name : {"Distortions", "Fonts", "Jobs", "Layouts", "Pens", "RasterGraphics", "VectorGraphics"})
        EXPECT_TRUE(QFileInfo(folder(name)).isDir()) << name;
    using Getter = QString (CVeltranoEnvironment::*)();
    // Nine getters share seven folders, because getDataPath7 and getDataPath8 both lead to Jobs.
    const std::pair<Getter, const char*> getters[] = {
        {&CVeltranoEnvironment::getDistortionsPath, "Distortions"},
        {&CVeltranoEnvironment::getFontsPath, "Fonts"},
        {&CVeltranoEnvironment::getJobsPath, "Jobs"},
        {&CVeltranoEnvironment::getLayoutsPath, "Layouts"},
        {&CVeltranoEnvironment::getPensPath, "Pens"},
        {&CVeltranoEnvironment::getRasterGraphicsPath, "RasterGraphics"},
        {&CVeltranoEnvironment::getVectorGraphicsPath, "VectorGraphics"},
        {&CVeltranoEnvironment::getDataPath7, "Jobs"},
        {&CVeltranoEnvironment::getDataPath8, "Jobs"},
    };
    for (const auto& [getter, name] : getters)
        EXPECT_EQ((m_Environment.*getter)(), folder(name)) << name;
}

TEST_F(VeltranoEnvironmentTest, ModesChooseTheReturnedFolders)
{
    // Each case: mode, then calls in order; the expectation is checked after the calls.
    struct Case
    {
        const char* what;
        int mode;
        std::function<void(VeltranoEnvironmentTest&, CVeltranoEnvironment&)> calls;
        std::function<QString(VeltranoEnvironmentTest&, CVeltranoEnvironment&)> returned;
        std::function<QString(VeltranoEnvironmentTest&)> expected;
    };
    using E = CVeltranoEnvironment;
    using T = VeltranoEnvironmentTest;
    // Mode 0 returns the default folder even after a setter. Mode 1 keeps a folder per kind, so
    // moving the fonts leaves the jobs in place. Mode 2 shares the folder given to a setter among
    // the kinds: after setLayoutsPath, getDistortionsPath returns the shared folder, although a
    // getter was called earlier. Until such a call, and after a setter with a missing folder, the
    // defaults hold. A mode outside these, such as 7, gives an empty text.
    const Case cases[] = {
        {"mode 0 gives the default after a setter", 0,
         [](T& t, E& e) { e.setJobsPath(t.existing("elsewhere")); },
         [](T&, E& e) { return e.getJobsPath(); }, [](T& t) { return t.folder("Jobs"); }},
        {"mode 1 font setter leaves the job folder", 1,
         [](T& t, E& e) { e.setFontsPath(t.existing("myfonts")); },
         [](T&, E& e) { return e.getJobsPath(); }, [](T& t) { return t.folder("Jobs"); }},
        {"mode 1 font setter moves the font folder with a trailing separator", 1,
         [](T& t, E& e) { e.setFontsPath(t.existing("myfonts")); },
         [](T&, E& e) { return e.getFontsPath(); }, [](T& t) { return t.existing("myfonts") + QDir::separator(); }},
        {"mode 2 a getter alone leaves each kind its own default", 2,
         [](T&, E& e) { e.getJobsPath(); },
         [](T&, E& e) { return e.getDistortionsPath(); }, [](T& t) { return t.folder("Distortions"); }},
        {"mode 2 a later setter of any kind moves it for all", 2,
         [](T& t, E& e) { e.getPensPath(); e.setLayoutsPath(t.existing("shared")); },
         [](T&, E& e) { return e.getDistortionsPath(); }, [](T& t) { return t.existing("shared") + QDir::separator(); }},
        {"mode 2 a missing folder changes nothing", 2,
         [](T& t, E& e) { e.getFontsPath(); e.setFontsPath(t.m_Temporary.root.path() + "/missing"); },
         [](T&, E& e) { return e.getJobsPath(); }, [](T& t) { return t.folder("Jobs"); }},
        {"mode 1 a missing folder changes nothing", 1,
         [](T& t, E& e) { e.setFontsPath(t.m_Temporary.root.path() + "/missing"); },
         [](T&, E& e) { return e.getFontsPath(); }, [](T& t) { return t.folder("Fonts"); }},
        {"mode 0 a missing folder changes nothing later in mode 2", 0,
         [](T& t, E& e) { e.setJobsPath(t.m_Temporary.root.path() + "/missing"); e.setDataPathMode(2); },
         [](T&, E& e) { return e.getDataPath8(); }, [](T& t) { return t.folder("Jobs"); }},
        {"mode 7 gives an empty folder", 7, [](T&, E&) {},
         [](T&, E& e) { return e.getJobsPath(); }, [](T&) { return QString(); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // A new environment for each row keeps the folders set by one case from reaching the next,
        // which m_Environment would not.
        CVeltranoEnvironment environment;
        // The documents path has to be set first, as initDataPaths derives the default folders
        // from it.
        environment.setDocumentsPath(m_Documents);
        environment.initDataPaths();
        environment.setDataPathMode(testCase.mode);
        testCase.calls(*this, environment);
        EXPECT_EQ(testCase.returned(*this, environment), testCase.expected(*this));
    }
}

TEST_F(VeltranoEnvironmentTest, ProgramSubfoldersAreCreatedOnEveryCall)
{
    using Getter = QString (CVeltranoEnvironment::*)();
    const std::pair<Getter, const char*> getters[] = {
        {&CVeltranoEnvironment::getAutoSavePath, "AutoSave"},
        {&CVeltranoEnvironment::getDocumentationPath, "Documentation"},
        {&CVeltranoEnvironment::getPluginsPath, "Plugins"},
    };
    for (const auto& [getter, name] : getters) {
        EXPECT_EQ((m_Environment.*getter)(), folder(name));
        // Removing the folder between two identical calls shows that the getter creates it again
        // and does not rely on having done so before. The check is fatal, since a folder left
        // behind would make the last expectation meaningless.
        ASSERT_TRUE(QDir(folder(name)).removeRecursively());
        EXPECT_EQ((m_Environment.*getter)(), folder(name));
        EXPECT_TRUE(QFileInfo(folder(name)).isDir()) << name;
    }
}

TEST_F(VeltranoEnvironmentTest, AnswersTheInterfaceByNameAndIdentifier)
{
    QObject* object = &m_Environment;
    void* byName = object->qt_metacast("IExtendedApplicationEnvironment");
    void* byIdentifier = object->qt_metacast("telvor.widgets.IExtendedApplicationEnvironment/1.0");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byIdentifier);
    // With several base classes the interface part may lie at another address than the QObject
    // part, so the lookup must return the adjusted pointer.
    EXPECT_EQ(byName, static_cast<void*>(static_cast<IExtendedApplicationEnvironment*>(&m_Environment)));
    EXPECT_NE(object->qt_metacast("CVeltranoEnvironment"), nullptr);

    // Casting from void* adjusts nothing; this is valid just because the lookup returned the
    // address of the interface part.
    auto* environment = static_cast<IExtendedApplicationEnvironment*>(byIdentifier);
    EXPECT_EQ(environment->getJobsPath(), folder("Jobs"));
    EXPECT_EQ(qobject_cast<IExtendedApplicationEnvironment*>(object), environment);
}
