/*
 * Checks by which strings Qt finds an interface on an object, since qobject_cast to an interface
 * depends on its identifier text. One class implements all six interfaces, and a table gives for
 * each its class name, its identifier and the address a cast must return. Each identifier is also
 * tried in slightly altered forms, which must find nothing. The class carries Q_OBJECT inside a
 * source file, so the moc output is included at the end.
 */
#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/interfaces/PlcStateChange.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/interfaces/VariableTreeChange.h"
#include "QorWidgets/interfaces/WidgetHost.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// One object that implements all six interfaces.
class AllInterfaces : public QObject,
                      public IConnectionStateChange,
                      public INodeConsumer,
                      public IPlcStateChange,
                      public IUndoStack,
                      public IWidgetHost,
                      public IVariableTreeChange
{
    Q_OBJECT
    Q_INTERFACES(IConnectionStateChange INodeConsumer IPlcStateChange IUndoStack IWidgetHost IVariableTreeChange)

public:
    // The bodies do nothing because the tests only cast the object. They are needed because a
    // class with a pure virtual function left open could not be instantiated.
    void process_connectionStateChanged(HController) override {}
    QString get_proxy_name() override { return {}; }
    // One overload takes a reference and the next a value. Both override a base function, but a
    // direct call with a QString would be ambiguous, so none is made.
    void set_proxy_name(const QString&) override {}
    void set_proxy_name(QString) override {}
    void reset_proxy_name() override {}
    QString getBasePathProxy() override { return {}; }
    void setBasePathProxy(const QString&) override {}
    void resetBasePathProxy() override {}
    QString get_qor_node_name() override { return {}; }
    void set_qor_node_name(const QString&) override {}
    void reset_qor_node_name() override {}
    bool is_read_only_designable() override { return true; }
    void set_read_only(bool) override {}
    bool get_read_only() override { return false; }
    void reset_read_only() override {}
    void process_controllerPlcStateChanged(int) override {}
    QUndoStack* getUndoStack() override { return nullptr; }
    void setWidgetHost(QObject*) override {}
    QObject* getWidgetHost() override { return nullptr; }
    void process_node_created_slot(const QString&) override {}
    void process_node_deleted_slot(HNodeObject) override {}
    void process_selected_job_changed_slot(QString) override {}
    void process_node_renamed_slot(HNodeObject) override {}
};

struct InterfaceCase
{
    const char* className;
    const char* identifier;
    // Each base class has its own place inside the object, so the expected address differs per
    // interface. The static_cast before the conversion to void* applies that offset; without it
    // the addresses would not match.
    void* (*expected)(AllInterfaces*);
};

// The identifiers are matched character by character, blanks and spelling included, so these texts
// have to follow the declarations exactly. A tidied spelling here would make the lookup return
// null.
const InterfaceCase g_Cases[] = {
    {"IConnectionStateChange", "telvor.widgets.IConnectionStateChange/1.0",
     [](AllInterfaces* o) -> void* { return static_cast<IConnectionStateChange*>(o); }},
    {"INodeConsumer", "telvor.INodeCosumer/1.0",
     [](AllInterfaces* o) -> void* { return static_cast<INodeConsumer*>(o); }},
    {"IPlcStateChange", "telvor.widgets.IPlcStateChange/1.0",
     [](AllInterfaces* o) -> void* { return static_cast<IPlcStateChange*>(o); }},
    {"IUndoStack", "telvor.widgets.IUndoStack/1.0",
     [](AllInterfaces* o) -> void* { return static_cast<IUndoStack*>(o); }},
    {"IWidgetHost", "telvor.IWidgetHost /1.0",
     [](AllInterfaces* o) -> void* { return static_cast<IWidgetHost*>(o); }},
    {"IVariableTreeChange", "telvor.IVariableTreeChange/1.0",
     [](AllInterfaces* o) -> void* { return static_cast<IVariableTreeChange*>(o); }},
};

// Every one-character change that keeps the text different: each character
// removed, each letter's case flipped, and the version changed to 1.1.
std::vector<std::string> variantsOf(const std::string& id)
{
    // For an identifier "Ab/1.0" the list would hold "b/1.0", "ab/1.0", "A/1.0", "AB/1.0" and so
    // on, ending with "Ab/1.1". Removing either letter of a pair such as "nn" gives the same text
    // twice, which only repeats a check.
    std::vector<std::string> variants;
    for (size_t i = 0; i < id.size(); ++i) {
        variants.push_back(id.substr(0, i) + id.substr(i + 1));
        const char c = id[i];
        // The cast is needed because these character functions are undefined for negative values
        // other than EOF.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string flipped = id;
            flipped[i] = std::islower(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : char(std::tolower(c));
            variants.push_back(flipped);
        }
    }
    std::string version = id;
    // Requires that the identifier contains "1.0": otherwise rfind returns npos and replace
    // throws. Searching from the end finds the version even if the same text stood earlier.
    version.replace(version.rfind("1.0"), 3, "1.1");
    variants.push_back(version);
    return variants;
}

TEST(InterfaceIdentifierTest, AnswersExactlyTheNameAndTheIdentifierOfEachInterface)
{
    AllInterfaces object;
    for (const InterfaceCase& c : g_Cases) {
        SCOPED_TRACE(c.className);
        // qt_metacast returns the address of the matching base, so comparing pointers also catches
        // an answer for the wrong interface.
        EXPECT_EQ(object.qt_metacast(c.className), c.expected(&object));
        EXPECT_EQ(object.qt_metacast(c.identifier), c.expected(&object));
        for (const std::string& variant : variantsOf(c.identifier)) {
            if (variant == c.identifier)
                continue;
            EXPECT_EQ(object.qt_metacast(variant.c_str()), nullptr) << variant;
        }
    }
}

TEST(InterfaceIdentifierTest, ObjectWithoutTheInterfacesAnswersNull)
{
    QObject plain;
    for (const InterfaceCase& c : g_Cases) {
        EXPECT_EQ(plain.qt_metacast(c.identifier), nullptr) << c.identifier;
        // Takes the usual way through the cast, which asks qt_metacast for the identifier.
        EXPECT_EQ(qobject_cast<IWidgetHost*>(&plain), nullptr);
    }
}

} // namespace

#include "InterfaceIdentifierTest.moc"
