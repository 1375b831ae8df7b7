/*
 * Checks how JSON templates become node trees, how those trees are copied into a world, and how
 * resources are cached and found under a root folder. Most tests build or load a template holding
 * the Part component defined here and compare its fields with the JSON. The resource root and the
 * component registry are shared by the whole process, so the fixture registers Part and points the
 * root at the test data first, then sets the root back. Wrong data is expected to cost only the
 * value it belongs to: the error is logged and the rest still builds.
 */
#include "BuildPaths.h"
#include "Engine/Component.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/FieldIO.h"
#include "Engine/Render/Texture.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Template/Templates.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// Test component with one field of each sort the templates have to fill: number, text, reference
// to a node or component, list of references and picture.
class Part : public Engine::Component {
    ENGINE_COMPONENT(Part)
public:
    int hp = 1;
    float speed = 0;
    std::string label;
    Engine::Ref<Engine::Node> target;
    Engine::Ref<Part> buddy;
    std::vector<Engine::Ref<Part>> team;
    std::shared_ptr<Engine::Sprite> icon;
    // Stays -1 until Awake runs, and then holds hp as it was at that moment. It shows both whether
    // Awake ran and whether the fields were filled before it.
    int awakeHp = -1;
    void Awake() override { awakeHp = hp; }
    // Ties each JSON key to a member. awakeHp is left out, so neither building nor copying sets
    // it.
    void Fields(Engine::FieldIO& io) override {
        io("hp", hp);
        io("speed", speed);
        io("label", label);
        io("target", target);
        io("buddy", buddy);
        io("team", team);
        io("icon", icon);
    }
};

// Sample tree with references that point down, up and across. Paths start at the root of the
// template and not at the node holding the reference: "." inside "a" means the root. The null in
// team is an entry of its own, so the list has three places.
nlohmann::ordered_json Tree() {
    return nlohmann::ordered_json::parse(R"({
      "name": "root", "position": [1, 0, 0],
      "components": [{"type": "Part", "hp": 5, "label": "boss", "target": {"node": "a/b"},
                      "buddy": {"node": "a", "component": "Part"},
                      "team": [{"node": "a"}, {"node": "c"}, null]}],
      "children": [
        {"name": "a", "components": [{"type": "Part", "hp": 2, "buddy": {"node": "."}}],
         "children": [{"name": "b", "rotation": [0, 90, 0]}]},
        {"name": "c", "active": false, "components": [{"type": "Part", "hp": 3}]}
      ]})");
}

struct TemplateTest : ::testing::Test {
    void SetUp() override {
        // Templates name component types by text, so Part has to be known before anything is
        // built.
        Engine::ComponentRegistry::Register<Part>();
        Engine::Resources::SetRoot(std::filesystem::path(TESTS_FIXTURES) / "Engine");
    }
    void TearDown() override { Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR); }
    Testing::Harness h;
};

TEST_F(TemplateTest, BuildsFieldsAndInternalReferences) {
    auto root = Engine::Templates::Build(Tree(), "tree");
    ASSERT_TRUE(root);
    auto* part = root->GetComponent<Part>();
    EXPECT_EQ(part->hp, 5);
    EXPECT_EQ(part->label, "boss");
    EXPECT_EQ(part->target.Get(), root->Find("a/b"));
    EXPECT_EQ(part->buddy.Get(), root->Find("a")->GetComponent<Part>());
    ASSERT_EQ(part->team.size(), 3u);
    EXPECT_EQ(part->team[1].Get(), root->Find("c")->GetComponent<Part>());
    EXPECT_FALSE(part->team[2]);
    // The "." written in node "a" leads back to the Part of the root.
    EXPECT_EQ(root->Find("a")->GetComponent<Part>()->buddy.Get(), part);
    EXPECT_FALSE(root->Find("c")->ActiveSelf());
    // A built template is inert: nothing awoke.
    EXPECT_EQ(part->awakeHp, -1);
}

TEST_F(TemplateTest, CopyRemapsInternalReferencesAndKeepsExternalOnes) {
    Engine::Node* outside = h.world.CreateNode("outside");
    auto original = Engine::Templates::Build(Tree(), "tree");
    // Fills the place that was null with a component outside the tree, the one reference a copy
    // must not redirect.
    original->GetComponent<Part>()->team[2] = Engine::Ref<Part>(outside->AddComponent<Part>());
    original->GetComponent<Part>()->hp = 9; // copies carry the current state

    Engine::Node* copy = h.world.Instantiate(*original, nullptr, glm::vec3(0, 0, 4));
    ASSERT_TRUE(copy);
    auto* part = copy->GetComponent<Part>();
    EXPECT_EQ(part->hp, 9);
    EXPECT_EQ(part->awakeHp, 9) << "the creation step runs inside the copy call";
    EXPECT_EQ(part->target.Get(), copy->Find("a/b"));
    // The copy has to point to its own "a/b", not to the one in the original.
    EXPECT_NE(part->target.Get(), original->Find("a/b"));
    EXPECT_EQ(part->team[2].Get(), outside->GetComponent<Part>());
    EXPECT_NEAR(copy->Position().z, 4, 1e-5);
    // Node "b" is turned 90 degrees about y, which carries its forward direction from +z to +x.
    EXPECT_NEAR(copy->Find("a/b")->Forward().x, 1, 1e-5);
    EXPECT_EQ(copy->Find("c")->GetComponent<Part>()->awakeHp, -1) << "inactive nodes wait";
}

TEST_F(TemplateTest, NestedTemplatesResourcesAndOverrides) {
    Testing::LogCapture log;
    Engine::Node* prefab = Engine::Resources::LoadTemplate("Parts/Holder");
    ASSERT_TRUE(prefab);
    auto* holder = prefab->GetComponent<Part>();
    ASSERT_TRUE(holder->buddy) << "resource reference";
    EXPECT_EQ(holder->buddy->hp, 7);
    Engine::Node* inner = prefab->Find("Inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetComponent<Part>()->hp, 42) << "override of the nested template's field";
    EXPECT_EQ(inner->GetComponent<Part>()->label, "unit") << "value kept from the nested template";
    EXPECT_NEAR(inner->LocalPosition().x, 3, 1e-5);
    ASSERT_TRUE(holder->icon);
    // Compares pointers: loading the same picture twice has to give one shared object.
    EXPECT_EQ(holder->icon, Engine::Resources::Load<Engine::Sprite>("Pics/Dot"))
        << "same picture, same object";
    EXPECT_EQ(Engine::Resources::LoadTemplate("Parts/Holder"), prefab) << "cached";
}

// A changed file is read again once forgotten, and the templates that use it with it; the other
// cached resources stay the same objects.
TEST_F(TemplateTest, AForgottenResourceIsReadAgain) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("velmora-forget-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // Works on a copy, because the test rewrites one of the files.
    std::filesystem::copy(std::filesystem::path(TESTS_FIXTURES) / "Engine", root, std::filesystem::copy_options::recursive);
    Engine::Resources::SetRoot(root);
    const auto dot = Engine::Resources::Load<Engine::Sprite>("Pics/Dot");
    // Loads Holder and, through its reference, Unit, so both are cached with hp 7 before the file
    // changes.
    ASSERT_EQ(Engine::Resources::LoadTemplate("Parts/Holder")->GetComponent<Part>()->buddy->hp, 7);
    std::ofstream(root / "Parts/Unit.json")
        << R"({"name": "Unit", "components": [{"type": "Part", "hp": 9}]})";
    // The file already says 9, but nothing was forgotten yet.
    EXPECT_EQ(Engine::Resources::LoadTemplate("Parts/Holder")->GetComponent<Part>()->buddy->hp, 7)
        << "cached";
    // Only Unit is named, yet Holder has to go as well: its buddy refers to the Unit that was read
    // earlier and would keep showing 7.
    Engine::Resources::Forget("Parts/Unit");
    EXPECT_EQ(Engine::Resources::LoadTemplate("Parts/Holder")->GetComponent<Part>()->buddy->hp, 9);
    EXPECT_EQ(Engine::Resources::LoadTemplate("Parts/Unit")->GetComponent<Part>()->hp, 9);
    // dot was loaded before the change; the same pointer shows that unrelated entries stay cached.
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Pics/Dot"), dot);
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
    std::filesystem::remove_all(root);
}

TEST_F(TemplateTest, BadDataIsLoggedAndBuildingGoesOn) {
    Testing::LogCapture log;
    // Three mistakes in one node: an unknown component type, a text for a number and a path that
    // leads to no node. Each has its own log line, and the Part is still added with hp at its
    // default of 1.
    auto root = Engine::Templates::Build(nlohmann::ordered_json::parse(R"({
      "name": "r", "components": [{"type": "NoSuchType"}, {"type": "Part", "hp": "many", "target": {"node": "x/y"}}]})"),
                                         "bad");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetComponent<Part>()->hp, 1);
    EXPECT_TRUE(log.Contains("NoSuchType"));
    EXPECT_TRUE(log.Contains("expects a number"));
    EXPECT_TRUE(log.Contains("missing node"));
    // A missing file and one that is not valid JSON both give null instead of an exception.
    EXPECT_EQ(Engine::Resources::LoadTemplate("Parts/Missing"), nullptr);
    EXPECT_EQ(Engine::Resources::LoadTemplate("Parts/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("not valid JSON"));
}

// Does not use the fixture, so it sets the resource root back itself at the end.
TEST(ResourcePaths, ConfinedToTheResourceRoot) {
    Testing::LogCapture log;
    // The root is the Parts folder itself, so "../Parts/Unit" would lead to a file that exists. It
    // is refused for its form, not because nothing is there.
    Engine::Resources::SetRoot(std::filesystem::path(TESTS_FIXTURES) / "Engine/Parts");
    // An absolute path, a step out of the root, a path that goes down once and up twice, a
    // backslash and an empty path.
    for (const char* bad : {"/etc/passwd", "../Parts/Unit", "Parts/../../x", "a\\b", ""}) {
        EXPECT_FALSE(Engine::Resources::IsSafePath(bad)) << bad;
        // Loading has to refuse the path too, even when the caller did not ask IsSafePath first.
        EXPECT_EQ(Engine::Resources::LoadText(bad), nullptr) << bad;
    }
    EXPECT_TRUE(Engine::Resources::IsSafePath("Unit"));
    EXPECT_TRUE(Engine::Resources::LoadText("Unit"));
    Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
}

} // namespace

namespace {

// A template whose one value has the wrong type or range: building it logs the resource and the field
// and keeps that value's default, and everything else of the template still builds.
struct WrongValue {
    const char* name;
    const char* json;
    const char* field; // named in the error
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*keptDefault)(const Engine::Node& root);
};

void PrintTo(const WrongValue& c, std::ostream* out) {
    *out << c.name;
}

// Null when the node has no Part, which one of the cases below relies on.
const Part* PartOf(const Engine::Node& root) {
    return root.GetComponent<Part>();
}

// Takes the registration of Part and the resource root from TemplateTest.
class WrongTypedTemplateTest : public TemplateTest, public ::testing::WithParamInterface<WrongValue> {};

TEST_P(WrongTypedTemplateTest, IsLoggedWithResourceAndFieldAndTheDefaultIsKept) {
    Testing::LogCapture log;
    // Declared outside ASSERT_NO_THROW, since the tree is still needed after that statement.
    std::unique_ptr<Engine::Node> root;
    ASSERT_NO_THROW(root =
                        Engine::Templates::Build(nlohmann::ordered_json::parse(GetParam().json), "Bad/Unit"));
    ASSERT_TRUE(root);
    EXPECT_TRUE(GetParam().keptDefault(*root));
    // Level, context and field have to match on the same line; an error about another field does
    // not count.
    const bool named = std::any_of(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.level == Engine::LogLevel::Error && line.context == "Bad/Unit" &&
               line.message.find(GetParam().field) != std::string::npos;
    });
    EXPECT_TRUE(named) << "no error naming \"" << GetParam().field << "\" for Bad/Unit";
    // Compares two yes or no answers: a case whose JSON has a child "kept" must have built it, and
    // a case without one must not find it.
    EXPECT_EQ(root->Find("kept") != nullptr,
              std::string(GetParam().json).find("\"kept\"") != std::string::npos)
        << "the rest of the template still builds";
}

// Component fields are expected in the log with their type, as in "Part.hp", and node keys by
// their bare name. The range cases lie just past what fits: 2.5e10 is above the largest int,
// 2147483647, -3000000000 is below the smallest, -2147483648, and 1e300 is above the largest
// float, about 3.4e38. A bad reference inside a list keeps its place as an empty one, so that team
// still has size 1.
INSTANTIATE_TEST_SUITE_P(
    Templates, WrongTypedTemplateTest,
    ::testing::Values(
        WrongValue{"NameIsANumber", R"({"name": 5, "children": [{"name": "kept"}]})", "name",
                   [](const Engine::Node& r) { return r.Name() == "Node"; }},
        WrongValue{"ScaleOfTexts",
                   R"({"name": "r", "scale": ["a", "b", "c"], "children": [{"name": "kept"}]})", "scale",
                   [](const Engine::Node& r) { return r.LocalScale() == glm::vec3(1); }},
        WrongValue{"PositionWithAText", R"({"name": "r", "position": [1, "x", 3]})", "position",
                   [](const Engine::Node& r) { return r.LocalPosition() == glm::vec3(0); }},
        WrongValue{"RotationWithAText", R"({"name": "r", "rotation": [0, "y", 0]})", "rotation",
                   [](const Engine::Node& r) { return r.LocalRotation() == glm::quat(1, 0, 0, 0); }},
        WrongValue{"ActiveIsAText", R"({"name": "r", "active": "no"})", "active",
                   [](const Engine::Node& r) { return r.ActiveSelf(); }},
        WrongValue{"LayerBeyondAnInt", R"({"name": "r", "layer": 2.5e10})", "layer",
                   [](const Engine::Node& r) { return r.Layer() == 0; }},
        WrongValue{
            "IntIsAText", R"({"name": "r", "components": [{"type": "Part", "hp": "many", "label": "x"}]})",
            "Part.hp", [](const Engine::Node& r) { return PartOf(r)->hp == 1 && PartOf(r)->label == "x"; }},
        WrongValue{"IntBeyondItsRange", R"({"name": "r", "components": [{"type": "Part", "hp": 1e40}]})",
                   "Part.hp", [](const Engine::Node& r) { return PartOf(r)->hp == 1; }},
        WrongValue{"IntBelowItsRange",
                   R"({"name": "r", "components": [{"type": "Part", "hp": -3000000000}]})", "Part.hp",
                   [](const Engine::Node& r) { return PartOf(r)->hp == 1; }},
        WrongValue{"FloatBeyondItsRange",
                   R"({"name": "r", "components": [{"type": "Part", "speed": 1e300}]})", "Part.speed",
                   [](const Engine::Node& r) { return PartOf(r)->speed == 0; }},
        WrongValue{"TextIsANumber", R"({"name": "r", "components": [{"type": "Part", "label": 5}]})",
                   "Part.label", [](const Engine::Node& r) { return PartOf(r)->label.empty(); }},
        WrongValue{"EnabledIsAText", R"({"name": "r", "components": [{"type": "Part", "enabled": "no"}]})",
                   "enabled", [](const Engine::Node& r) { return PartOf(r)->Enabled(); }},
        WrongValue{"ListIsAText", R"({"name": "r", "components": [{"type": "Part", "team": "all"}]})",
                   "Part.team", [](const Engine::Node& r) { return PartOf(r)->team.empty(); }},
        WrongValue{"ReferencePathIsANumber",
                   R"({"name": "r", "components": [{"type": "Part", "team": [{"node": 5}]}]})", "node",
                   [](const Engine::Node& r) { return PartOf(r)->team.size() == 1 && !PartOf(r)->team[0]; }},
        WrongValue{"ChildIndexIsNoNumber",
                   R"({"name": "r", "components": [{"type": "Part", "buddy": {"node": "#x"}}]})", "#x",
                   [](const Engine::Node& r) { return !PartOf(r)->buddy; }},
        WrongValue{"ReferencedResourceIsANumber",
                   R"({"name": "r", "components": [{"type": "Part", "buddy": {"res": 5}}]})", "res",
                   [](const Engine::Node& r) { return !PartOf(r)->buddy; }},
        WrongValue{"PictureIsANumber", R"({"name": "r", "components": [{"type": "Part", "icon": 7}]})",
                   "Part.icon", [](const Engine::Node& r) { return !PartOf(r)->icon; }},
        WrongValue{"ComponentsIsAnObject",
                   R"({"name": "r", "components": {"type": "Part"}, "children": [{"name": "kept"}]})",
                   "components", [](const Engine::Node& r) { return !PartOf(r); }},
        WrongValue{"ComponentEntryIsANumber",
                   R"({"name": "r", "components": [5, {"type": "Part", "hp": 4}]})", "type",
                   [](const Engine::Node& r) { return PartOf(r) && PartOf(r)->hp == 4; }},
        WrongValue{"ComponentTypeIsANumber", R"({"name": "r", "components": [{"type": 5}]})", "type",
                   [](const Engine::Node& r) { return r.ComponentCount() == 0; }},
        WrongValue{"ChildrenIsANumber", R"({"name": "r", "children": 3})", "children",
                   [](const Engine::Node& r) { return r.ChildCount() == 0; }},
        WrongValue{"BaseTemplateIsANumber", R"({"name": "r", "template": 5, "children": [{"name": "kept"}]})",
                   "template", [](const Engine::Node& r) { return r.Name() == "r"; }},
        WrongValue{"OverridesIsAList", R"({"name": "r", "overrides": [1], "children": [{"name": "kept"}]})",
                   "overrides", [](const Engine::Node& r) { return r.ChildCount() == 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
