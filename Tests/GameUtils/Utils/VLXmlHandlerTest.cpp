/*
 * Tests the editing of an Android manifest through pugixml: finding, creating, updating and
 * deleting elements, writing namespaced attributes, and loading and saving a file around a
 * callback. An element is described by a root path, a tag name and attributes; the path picks the
 * parent node, and the tag and attributes are then matched against that parent's direct children.
 * The first fixture works on a manifest parsed in memory. The second points the engine's global
 * data folder at a scratch directory, so the load and save path runs on real files. Failures are
 * observed as logged errors together with an unchanged document or file.
 */
#include "GameUtils/Scripts/Utils/VLXmlHandler.h"

#include "Engine/Device/DataFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TestScratchPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Velmora::GameUtils::VLAttributeType;
using Velmora::GameUtils::VLXmlAttribute;
using Velmora::GameUtils::VLXmlElement;
using Velmora::GameUtils::VLXmlHandler;

// Two prefixes, android and a, are bound to the same namespace URI, which shows whether code goes
// by namespace or by prefix. The last value decodes to it's "7"; it holds both kinds of quote, so
// no single XPath string literal can contain it.
constexpr const char* manifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.example.game">
    <uses-permission android:name="android.permission.INTERNET"/>
    <uses-permission android:name="android.permission.VIBRATE"/>
    <application android:label="Game">
        <activity android:name="com.example.Main" android:exported="true"/>
        <meta-data android:name="sdk.key" android:value="abc"/>
        <meta-data xmlns:a="http://schemas.android.com/apk/res/android" a:name="sdk.id" a:value="it's &quot;7&quot;"/>
    </application>
</manifest>
)";

class VLXmlHandlerTest : public ::testing::Test {
protected:
    // Parsing again for each test keeps one test's edits out of the next.
    void SetUp() override { ASSERT_TRUE(document.load_string(manifest)); }

    pugi::xml_node Root() { return document.document_element(); }
    pugi::xml_node Application() { return Root().child("application"); }
    // Gives one entry per child, in document order. pugixml returns an empty handle for an absent
    // attribute and its value is "", so the application element appears as "" in the expected
    // lists.
    std::vector<std::string> ChildNames(pugi::xml_node parent, const char* attribute) {
        std::vector<std::string> names;
        for (const pugi::xml_node child : parent.children())
            names.push_back(child.attribute(attribute).value());
        return names;
    }

    pugi::xml_document document;
};

// The value of the node's "name" attribute, whatever its prefix.
std::string NameOf(pugi::xml_node node) {
    // The colon is part of the suffix, so android:name and a:name are accepted but an unprefixed
    // name is not.
    for (const pugi::xml_attribute attribute : node.attributes())
        if (std::string_view(attribute.name()).ends_with(":name")) return attribute.value();
    return "";
}

VLXmlAttribute Plain(std::string name, std::string value) {
    return {std::move(name), VLAttributeType::None, std::move(value)};
}
VLXmlAttribute Android(std::string name, std::string value) {
    return {std::move(name), VLAttributeType::Android, std::move(value)};
}

TEST_F(VLXmlHandlerTest, GetExistingNodeMatchesDirectChildrenByLocalNamesAndValues) {
    struct Case {
        const char* what;
        VLXmlElement element;
        const char* expectedName; // name of the match, nullptr for none
    };
    // A plain name matches a prefixed attribute, and an Android one matches under the prefix a, so
    // local names decide. All listed attributes must agree: sdk.key with the value xyz finds
    // nothing. The last two cases hold quotes and brackets that would alter an XPath expression if
    // pasted in as text; they have to be compared as ordinary values and so match nothing.
    const std::vector<Case> cases = {
        {"both attributes, usual prefix",
         {"/manifest/application", "meta-data", {Plain("name", "sdk.key"), Plain("value", "abc")}},
         "sdk.key"},
        {"other prefix, value with quotes",
         {"/manifest/application", "meta-data", {Android("name", "sdk.id"), Plain("value", "it's \"7\"")}},
         "sdk.id"},
        {"one attribute of two matching",
         {"/manifest/application", "meta-data", {Plain("name", "sdk.key"), Plain("value", "xyz")}},
         nullptr},
        {"empty root path is the root element",
         {"", "uses-permission", {Plain("name", "android.permission.VIBRATE")}},
         "android.permission.VIBRATE"},
        {"deeper element is not a direct child",
         {"", "activity", {Plain("name", "com.example.Main")}},
         nullptr},
        {"name only", {"/manifest", "application", {}}, ""},
        {"quote cannot widen the query",
         {"/manifest/application", "meta-data", {Plain("name", "x' or '1'='1"), Plain("value", "' or ''='")}},
         nullptr},
        {"bracket cannot close the query", {"", "uses-permission", {Plain("name", "x']|//*[@*='")}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pugi::xml_node found = VLXmlHandler::GetExistingNode(Root(), c.element);
        // nullptr and "" mean different things here: nullptr expects no match, while "" expects a
        // match that has no name attribute, as with application.
        if (c.expectedName == nullptr) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(NameOf(found), c.expectedName);
        }
    }
}

TEST_F(VLXmlHandlerTest, RootPathWithoutLeadingSlashIsLoggedAndNothingChanges) {
    Testing::LogCapture log;
    const VLXmlElement element("manifest/application", "meta-data", {Plain("name", "new")});
    EXPECT_FALSE(VLXmlHandler::GetElementRoot(Root(), element));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message, "Root Path must start with a'/'");
    EXPECT_EQ(log.lines[0].level, Engine::LogLevel::Error);

    // Comparing the serialized text before and after catches a change anywhere in the document.
    std::ostringstream before, after;
    document.save(before);
    VLXmlHandler::CreateElement(document, Root(), element);
    // The final true asks for creation when no match exists. A bad root path must stop the call
    // before that step, without a second error from the creation.
    VLXmlHandler::UpdateElement(document, Root(), element, {Plain("name", "other")}, true);
    VLXmlHandler::DeleteNode(Root(), element);
    document.save(after);
    EXPECT_EQ(after.str(), before.str());
    // One error comes from the direct GetElementRoot call and one from each of the three editing
    // calls, so 1 + 3 = 4.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4);
}

TEST_F(VLXmlHandlerTest, RootPathSelectingNothingOrInvalidIsLogged) {
    // The first path is well formed but selects nothing; the other two cannot be evaluated as
    // XPath. All three must end the same way, with an empty node and a single error.
    for (const char* path : {"/manifest/missing", "/manifest[", "/manifest/$unbound"}) {
        SCOPED_TRACE(path);
        Testing::LogCapture log;
        EXPECT_FALSE(VLXmlHandler::GetElementRoot(Root(), VLXmlElement(path, "x", {})));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(VLXmlHandler::GetElementRoot(Root(), VLXmlElement("/manifest/application", "x", {})),
              Application());
}

TEST_F(VLXmlHandlerTest, CreateElementPlacesTheNewElementBesideItsNamesakes) {
    struct Case {
        const char* what;
        bool insertBefore;
        std::vector<std::string> expectedOrder; // android:name of the manifest's children
    };
    const std::vector<Case> cases = {
        {"before the first",
         true,
         {"android.permission.CAMERA", "android.permission.INTERNET", "android.permission.VIBRATE", ""}},
        {"after the last",
         false,
         {"android.permission.INTERNET", "android.permission.VIBRATE", "android.permission.CAMERA", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is loaded again because the first case leaves a CAMERA permission behind;
        // the second call would find it and add nothing.
        ASSERT_TRUE(document.load_string(manifest));
        VLXmlHandler::CreateElement(
            document, Root(),
            VLXmlElement("", "uses-permission", {Android("name", "android.permission.CAMERA")}),
            c.insertBefore);
        EXPECT_EQ(ChildNames(Root(), "android:name"), c.expectedOrder);
    }
}

// Asking for insertion before has no effect without a sibling of the same tag to insert before, so
// the service goes after the activity and both meta-data elements.
TEST_F(VLXmlHandlerTest, CreateElementAppendsWhenNoNamesakeExists) {
    VLXmlHandler::CreateElement(
        document, Root(), VLXmlElement("/manifest/application", "service", {Android("name", "Sync")}), true);
    const pugi::xml_node last = Application().last_child();
    EXPECT_STREQ(last.name(), "service");
    EXPECT_STREQ(last.attribute("android:name").value(), "Sync");
}

TEST_F(VLXmlHandlerTest, CreateElementSkipsAnExistingMatch) {
    const VLXmlElement permission("", "uses-permission", {Android("name", "android.permission.INTERNET")});
    VLXmlHandler::CreateElement(document, Root(), permission);
    // The count stays at three: two permissions and the application element.
    EXPECT_EQ(ChildNames(Root(), "android:name").size(), 3u);
}

// A match deeper than the element root does not count, so a second element is added as a direct child,
// next to the child that holds the deeper one.
TEST_F(VLXmlHandlerTest, CreateElementAddsADirectChildWhenTheMatchIsDeeper) {
    const VLXmlElement activity("", "activity", {Android("name", "com.example.Main")});
    VLXmlHandler::CreateElement(document, Root(), activity);
    EXPECT_EQ(document.select_nodes("//activity").size(), 2u);
    EXPECT_STREQ(Application().next_sibling().name(), "activity");
    // The same lookup finds nothing in the initial manifest, where the only activity lies below
    // application. It succeeds now because of the added direct child, so a repeated CreateElement
    // would find a match.
    EXPECT_TRUE(VLXmlHandler::GetExistingNode(Root(), activity));
}

TEST_F(VLXmlHandlerTest, SetAttributeWritesEachNamespaceKind) {
    pugi::xml_node activity = Application().child("activity");
    // Android and Tools names are written with the prefix of their namespace, and Xmlns turns the
    // name into a namespace declaration. An unknown type such as SomeTypeName leaves the name
    // unprefixed, and None keeps the name exactly as written, including a prefix it already
    // carries.
    VLXmlHandler::SetAttributes(activity, {Android("exported", "false"),
                                           {"replace", VLAttributeType::Tools, "android:exported"},
                                           {"custom", VLAttributeType::Xmlns, "http://example.com/custom"},
                                           {"plain", "SomeTypeName", "value"},
                                           {"tools:ignore", VLAttributeType::None, "Lint"}});
    EXPECT_STREQ(activity.attribute("android:exported").value(), "false");
    EXPECT_STREQ(activity.attribute("tools:replace").value(), "android:exported");
    EXPECT_STREQ(activity.attribute("xmlns:custom").value(), "http://example.com/custom");
    EXPECT_STREQ(activity.attribute("plain").value(), "value");
    EXPECT_STREQ(activity.attribute("tools:ignore").value(), "Lint");
    // The tools namespace was not declared: it is, once, on the root element.
    EXPECT_STREQ(Root().attribute("xmlns:tools").value(), "http://schemas.android.com/tools");
    EXPECT_FALSE(activity.attribute("xmlns:tools"));
}

TEST_F(VLXmlHandlerTest, SetAttributeUsesThePrefixBoundInScope) {
    // This element binds a to the Android namespace itself, while android is bound on the root.
    // The nearer binding has to be used, so that the existing a:value is overwritten. Writing
    // android:value would leave two attributes with the same namespace and local name on one
    // element.
    pugi::xml_node metaData = Application().find_child_by_attribute("meta-data", "a:name", "sdk.id");
    VLXmlHandler::SetAttribute(metaData, Android("value", "8"));
    EXPECT_STREQ(metaData.attribute("a:value").value(), "8");
    EXPECT_FALSE(metaData.attribute("android:value"));
}

// Here android already stands for urn:other. Reusing it would put the attribute in the wrong
// namespace, and rebinding it would change the meaning of existing names, so a numbered prefix is
// declared on the root and used instead.
TEST(VLXmlHandler, SetAttributeAvoidsAPrefixBoundElsewhere) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<root xmlns:android="urn:other"><item/></root>)"));
    VLXmlHandler::SetAttribute(document.document_element().child("item"), Android("name", "x"));
    EXPECT_STREQ(document.document_element().attribute("xmlns:android1").value(),
                 "http://schemas.android.com/apk/res/android");
    EXPECT_STREQ(document.document_element().child("item").attribute("android1:name").value(), "x");
}

TEST_F(VLXmlHandlerTest, UpdateElementChangesOrCreatesOnRequest) {
    const VLXmlElement key("/manifest/application", "meta-data", {Android("name", "sdk.key")});
    VLXmlHandler::UpdateElement(document, Root(), key, {Android("value", "changed")});
    EXPECT_STREQ(Application()
                     .find_child_by_attribute("meta-data", "android:name", "sdk.key")
                     .attribute("android:value")
                     .value(),
                 "changed");

    const VLXmlElement missing("/manifest/application", "meta-data", {Android("name", "sdk.secret")});
    const std::vector<VLXmlAttribute> created = {Android("name", "sdk.secret"), Android("value", "s")};
    // With creation switched off, a missing element stays missing.
    VLXmlHandler::UpdateElement(document, Root(), missing, created, false);
    EXPECT_FALSE(Application().find_child_by_attribute("meta-data", "android:name", "sdk.secret"));

    // The two flags ask for creation and for placement before the namesakes. The new element
    // therefore lands ahead of sdk.key, the first meta-data.
    VLXmlHandler::UpdateElement(document, Root(), missing, created, true, true);
    const pugi::xml_node secret =
        Application().find_child_by_attribute("meta-data", "android:name", "sdk.secret");
    ASSERT_TRUE(secret);
    EXPECT_STREQ(secret.attribute("android:value").value(), "s");
    EXPECT_STREQ(secret.next_sibling().attribute("android:name").value(), "sdk.key");
}

TEST_F(VLXmlHandlerTest, DeleteNodeRemovesOnlyTheMatch) {
    VLXmlHandler::DeleteNode(
        Root(), VLXmlElement("", "uses-permission", {Android("name", "android.permission.INTERNET")}));
    EXPECT_EQ(ChildNames(Root(), "android:name"),
              (std::vector<std::string>{"android.permission.VIBRATE", ""}));
    // Deleting something that does not exist leaves the two remaining children in place.
    VLXmlHandler::DeleteNode(
        Root(), VLXmlElement("", "uses-permission", {Android("name", "android.permission.NONE")}));
    EXPECT_EQ(ChildNames(Root(), "android:name").size(), 2u);
}

class VLXmlHandlerDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder path is global state shared with other tests, so it has to be read before
        // SetPath replaces it; TearDown puts it back.
        previous = Engine::DataFolder::Path();
        base = TestScratchPath("vlxml");
        // Clears whatever an interrupted earlier run left, since TearDown may not have run then.
        std::filesystem::remove_all(base);
        // The sub folder exists so that paths such as sub/.. pass through a real directory.
        std::filesystem::create_directories(base / "data" / "sub");
        Engine::DataFolder::SetPath(base / "data");
        Write(base / "data" / "AndroidManifest.xml", manifest);
        // Lies beside the data folder, not in it, so ../outside.xml names an existing file and a
        // refusal cannot be mistaken for a file that was not found.
        Write(base / "outside.xml", "<outside/>");
    }
    void TearDown() override {
        Engine::DataFolder::SetPath(previous);
        std::filesystem::remove_all(base);
    }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the text can
        // be read back straight away.
        std::ofstream(path) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    std::filesystem::path previous, base;
};

TEST_F(VLXmlHandlerDocumentTest, UpdatesAreSavedBackToTheFile) {
    bool called = false;
    // The path goes through sub and back but ends inside the data folder, so it is accepted.
    // Containment depends on where a path leads, not on whether it contains two dots.
    VLXmlHandler::UpdateDocument(
        "sub/../AndroidManifest.xml", [&](pugi::xml_document& document, pugi::xml_node root) {
            called = true;
            EXPECT_EQ(root, document.document_element());
            VLXmlHandler::CreateElement(
                document, root,
                VLXmlElement("", "uses-permission", {Android("name", "android.permission.CAMERA")}));
        });
    EXPECT_TRUE(called);

    // Loading into a separate document shows what reached the disk, not what the callback's
    // document held in memory.
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((base / "data" / "AndroidManifest.xml").c_str()));
    EXPECT_TRUE(saved.document_element().find_child_by_attribute("uses-permission", "android:name",
                                                                 "android.permission.CAMERA"));
    EXPECT_EQ(saved.select_nodes("//meta-data").size(), 2u);
    // No temporary sibling may remain once the save is done.
    EXPECT_FALSE(std::filesystem::exists(base / "data" / "AndroidManifest.xml.tmp"));
}

TEST_F(VLXmlHandlerDocumentTest, PathsOutsideTheDataFolderAreRefused) {
    const std::string outsideBefore = Read(base / "outside.xml");
    // The paths are an absolute one, a direct step up, a step up hidden behind sub, an empty one,
    // and one that resolves to the data folder itself. For example, sub/../../outside.xml goes
    // into sub, back to data, then up to the scratch base. The callback must not run for any of
    // them.
    for (const std::string& path :
         {(base / "outside.xml").string(), std::string("../outside.xml"),
          std::string("sub/../../outside.xml"), std::string(""), std::string("sub/..")}) {
        SCOPED_TRACE(path);
        Testing::LogCapture log;
        bool called = false;
        VLXmlHandler::UpdateDocument(path, [&](pugi::xml_document&, pugi::xml_node) { called = true; });
        EXPECT_FALSE(called);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(Read(base / "outside.xml"), outsideBefore);
}

TEST_F(VLXmlHandlerDocumentTest, UnreadableFilesAreLoggedAndLeftAlone) {
    // The unclosed tag makes parsing fail, whereas missing.xml fails on opening. Neither may reach
    // the callback, and neither may cause a write: the broken text stays as it was and no
    // missing.xml appears.
    Write(base / "data" / "broken.xml", "<manifest><unclosed></manifest>");
    for (const char* path : {"broken.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        Testing::LogCapture log;
        bool called = false;
        VLXmlHandler::UpdateDocument(path, [&](pugi::xml_document&, pugi::xml_node) { called = true; });
        EXPECT_FALSE(called);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(Read(base / "data" / "broken.xml"), "<manifest><unclosed></manifest>");
    EXPECT_FALSE(std::filesystem::exists(base / "data" / "missing.xml"));
}

} // namespace
