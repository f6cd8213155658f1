// UI layout files: element trees of the scene-file form, each element with a
// rectangle and free data, copies of other layouts with overrides, the game's
// builder finishing each copy, and broken files refused with their place.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/BuildPaths.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ElementData.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/UILayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

// Stands in for any component with a text, so that an override in a menu can be told from the
// button's own text.
class TestLabel : public Component {
public:
    std::string text;
};

// The game's own component of a menu layout.
class TestMenu : public Component {
public:
    Ref<TestLabel> title;
    // Not registered in menuFields, so a layout file cannot set it; the builder in the test below
    // does.
    Ref<GameObject> continueButton;
    // Awake notes whether title was already set, which shows that the builder ran before the menu
    // woke.
    bool titleAtAwake = false;
    void Awake() override { titleAtAwake = bool(title); }
};

const auto labelFields = ComponentFields<TestLabel>("TestLabel").Text("text", &TestLabel::text);
const auto menuFields = ComponentFields<TestMenu>("TestMenu").Ref("title", &TestMenu::title);

// The values a copy starts from: 300 by 60, the sound "click", a repeat of 1 and the label
// "Button". The tests look for these wherever the menu writes nothing of its own.
const char* kButton = R"({
  "rect": { "sizeDelta": [300, 60] },
  "data": { "sound": "click", "repeat": 1 },
  "children": [ { "name": "Label", "components": { "TestLabel": { "text": "Button" } } } ]
})";

// The two buttons are copies of one layout. Continue overrides the position, the repeat and the
// label's text, while Quit changes nothing but its active state, so it shows what a copy is like
// untouched.
const char* kMenu = R"({
  "comment": "a title and a column of two buttons, the second hidden",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
  "children": [
    { "name": "Title", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                 "anchoredPosition": [0, -40], "sizeDelta": [600, 80] },
      "components": { "TestLabel": { "text": "Halbrook" } } },
    { "name": "Buttons", "data": { "columns": 1 }, "children": [
        { "name": "Continue", "template": "UI/Test/Button", "rect": { "anchoredPosition": [0, 40] },
          "data": { "repeat": 2 },
          "children": [ { "name": "Label", "components": { "TestLabel": { "text": "Continue" } } } ] },
        { "name": "Quit", "template": "UI/Test/Button", "active": false }
    ] }
  ]
})";

class UILayoutTest : public testing_support::WorldTest {
protected:
    UILayoutTest() {
        BuildPaths::UseDefaultResourcePaths();
        Register("UI/Test/Button", kButton);
        Register("UI/Test/Menu", kMenu);
    }
    // Builders are registered for the whole program, not for one world, and the ones here capture
    // a test's local variables by reference. Registering null takes the builder away before a
    // later test could call it.
    ~UILayoutTest() override { UILayouts::RegisterBuilder("UI/Test/Menu", nullptr); }

    const Template* Register(const std::string& path, const std::string& text) {
        // Drops the leading "UI/", so "UI/Test/Menu" becomes "ui/Test/Menu.json". That name serves
        // the messages, as the text is passed in directly and no file is written. The path must
        // begin with those three characters.
        return SceneFile::RegisterLayout(world.templates(), path, text, "ui/" + path.substr(3) + ".json");
    }
    GameObject* Make(std::string_view path) {
        const Template* t = world.FindTemplate(path);
        return t ? world.Instantiate(*t) : nullptr;
    }
    // The path starts below the given root and leaves out the root's own name: "Buttons/Quit", not
    // "Menu/Buttons/Quit".
    static GameObject* At(GameObject& root, std::string_view path) {
        Transform* t = root.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(UILayoutTest, ElementsHaveTheirRectanglesDataAndCopiesWithOverrides) {
    GameObject* menu = Make("UI/Test/Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), "Menu");

    // Every element is a UI element, its rectangle first of its components.
    for (std::string_view path : {"", "Title", "Buttons", "Buttons/Continue", "Buttons/Continue/Label"}) {
        GameObject* go = path.empty() ? menu : At(*menu, path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_FALSE(go->components().empty()) << path;
        // This holds for elements that write no "rect", such as Buttons and Label, and for Label
        // even though it has a component of its own in the file.
        EXPECT_NE(dynamic_cast<RectTransform*>(go->components().front().get()), nullptr) << path;
    }
    auto* title = At(*menu, "Title")->GetComponent<RectTransform>();
    EXPECT_EQ(title->anchorMin(), Vector2(0.5f, 1));
    EXPECT_EQ(title->pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(title->anchoredPosition(), Vector2(0, -40));
    EXPECT_EQ(title->sizeDelta(), Vector2(600, 80));
    EXPECT_EQ(At(*menu, "Buttons")->GetComponent<RectTransform>()->anchorMax(), Vector2(0.5f, 0.5f)) << "unwritten: as made";
    EXPECT_EQ(ElementData::Of(*At(*menu, "Buttons"))["columns"], 1);
    // An element without "data" reads as empty data, so no check is needed before asking for it.
    EXPECT_TRUE(ElementData::Of(*At(*menu, "Title")).empty());

    // The copied button: its own size, the placing file's position, its
    // label's text overridden in place (not a second label), data merged.
    GameObject* cont = At(*menu, "Buttons/Continue");
    auto* rect = cont->GetComponent<RectTransform>();
    // Rectangles are merged field by field: the menu writes only the position, so the size still
    // comes from the button's file.
    EXPECT_EQ(rect->sizeDelta(), Vector2(300, 60));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 40));
    std::vector<TestLabel*> labels;
    cont->GetComponentsInChildren(labels);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "Continue");
    // Data is merged by key: repeat goes from 1 to 2, and sound, which the menu does not mention,
    // stays.
    EXPECT_EQ(ElementData::Of(*cont)["repeat"], 2);
    EXPECT_EQ(ElementData::Of(*cont)["sound"], "click");
    GameObject* quit = At(*menu, "Buttons/Quit");
    EXPECT_FALSE(quit->activeSelf());
    // Quit is inactive, so the search has to be told to include inactive objects.
    EXPECT_EQ(quit->GetComponentInChildren<TestLabel>(true)->text, "Button");
    // Had the copies shared one set of data, the 2 written for Continue would show up here.
    EXPECT_EQ(ElementData::Of(*quit)["repeat"], 1) << "the copy's data is its own";
}

TEST_F(UILayoutTest, TheGamesBuilderAddsItsComponentAndFindsElementsByPath) {
    int built = 0;
    // The builder is called with the finished tree of elements, so it can look up parts by path
    // and tie them to the component it adds.
    UILayouts::RegisterBuilder("Test/Menu", [&](UILayout& layout) {
        ++built;
        auto* menu = layout.root().AddComponent<TestMenu>();
        menu->title = MakeRef(layout.Find<TestLabel>("Title"));
        menu->continueButton = MakeRef(layout.Find("Buttons/Continue"));
        EXPECT_EQ(layout.Data("Buttons/Continue")["sound"], "click");
        // The empty path is the root itself, both here and for the element paths given to Data and
        // Find.
        EXPECT_EQ(layout.Find("")->name(), "Menu");
    });
    ASSERT_NE(UILayouts::FindBuilder("UI/Test/Menu"), nullptr) << "both spellings name one path";

    GameObject* go = Make("UI/Test/Menu");
    ASSERT_NE(go, nullptr);
    auto* menu = go->GetComponent<TestMenu>();
    ASSERT_NE(menu, nullptr);
    // One copy of the menu was made, and the builder runs once for each copy.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(menu->title->text, "Halbrook");
    EXPECT_EQ(menu->continueButton.get(), At(*go, "Buttons/Continue"));
    EXPECT_TRUE(menu->titleAtAwake) << "the builder ran before anything woke";

    // Each copy is built again; a wrong path is logged and gives nothing.
    UILayouts::RegisterBuilder("Test/Menu", [&](UILayout& layout) {
        // This builder takes the place of the first one. It asks for an element that does not
        // exist and then for a component its element lacks; each gives null and a message of its
        // own.
        EXPECT_EQ(layout.Find("Buttons/Back"), nullptr);
        EXPECT_EQ(layout.Find<TestMenu>("Title"), nullptr);
    });
    LogCapture log;
    ASSERT_NE(Make("Menu"), nullptr) << "by its name";
    EXPECT_TRUE(log.Contains("ui/Test/Menu.json: Menu: no element 'Buttons/Back'"));
    EXPECT_TRUE(log.Contains("ui/Test/Menu.json: Menu: 'Title' has no TestMenu"));
}

TEST_F(UILayoutTest, BrokenFilesAreLoggedAndRefused) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // The messages are only parts of the logged line; the file's name is checked for every case
    // separately below. Paths in them start at the layout's root, Bad, and the error in a child
    // gives Bad/A.
    const Case cases[] = {
        {"no JSON", R"({"children": [)", "ui/Test/Bad.json: not a JSON object"},
        {"unknown component", R"({"children": [{"name": "A", "components": {"Blinker": {}}}]})",
         "Bad/A: unknown class 'Blinker'"},
        {"unknown key", R"({"children": [{"name": "A", "size": [1, 2]}]})", "Bad/A: unknown key 'size'"},
        {"unknown rect member", R"({"rect": {"anchor": [0, 0]}})", "Bad: unknown field 'anchor' of rect"},
        {"rect value of the wrong kind", R"({"rect": {"pivot": 0.5}})", "Bad: rect.pivot takes"},
        {"rect not an object", R"({"rect": [0, 0, 1, 1]})", "Bad: rect takes an object of fields"},
        {"data not an object", R"({"data": [1, 2]})", "Bad: data takes an object"},
        {"field of the wrong kind", R"({"components": {"TestLabel": {"text": 3}}})", "Bad: TestLabel.text takes"},
        {"child without a name", R"({"children": [{"rect": {}}]})", "an object needs a name"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // All cases use the same path, which works because a refused layout is not registered.
        EXPECT_EQ(Register("UI/Test/Bad", c.text), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_TRUE(log.Contains("ui/Test/Bad.json")) << c.what;
        EXPECT_EQ(world.FindTemplate("UI/Test/Bad"), nullptr) << c.what;
    }
}

// Files on the search paths: found as templates "UI/<path>", by path or by
// name; a broken one refused once, a circle of copies stopped.
TEST_F(UILayoutTest, FilesBelowContentUiAreTemplatesByTheirPath) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "ui" / "LayoutFileTest");
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(content.path() / "ui" / "LayoutFileTest" / (name + ".json")) << text;
    };
    write("FileMenu", R"({"children": [{"name": "Go", "template": "UI/LayoutFileTest/FileButton"}]})");
    write("FileButton", R"({"rect": {"sizeDelta": [10, 20]}})");
    write("Broken", R"({"components": {"Blinker": {}}})");
    write("Ping", R"({"children": [{"name": "P", "template": "UI/LayoutFileTest/Pong"}]})");
    write("Pong", R"({"children": [{"name": "P", "template": "UI/LayoutFileTest/Ping"}]})");
    Resources::AddSearchPath(content.str());

    // The folder "ui" below the search path answers to the prefix "UI/", and the ".json" is left
    // out.
    const Template* menu = Resources::Load("UI/LayoutFileTest/FileMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->path, "UI/LayoutFileTest/FileMenu");
    // The same pointer, so the short name leads to the template already loaded and not to a second
    // one.
    EXPECT_EQ(Resources::Load("FileMenu"), menu) << "by its name";
    GameObject* go = world.Instantiate(*menu);
    EXPECT_EQ(At(*go, "Go")->GetComponent<RectTransform>()->sizeDelta(), Vector2(10, 20));

    // Everything a layout names is in the content check.
    std::vector<ContentRef> refs = ContentRefs::Collect();
    EXPECT_TRUE(std::any_of(refs.begin(), refs.end(), [](const ContentRef& r) {
        return r.kind == "template" && r.name == "UI/LayoutFileTest/FileButton";
    }));
    {
        LogCapture log;
        EXPECT_EQ(Resources::Load("UI/LayoutFileTest/Broken"), nullptr);
        EXPECT_TRUE(log.Contains("ui/LayoutFileTest/Broken.json: Broken: unknown class 'Blinker'"));
        // Emptied so that the check after the second Load sees only what that Load logs.
        log.Clear();
        EXPECT_EQ(Resources::Load("UI/LayoutFileTest/Broken"), nullptr);
        EXPECT_FALSE(log.Contains("Blinker")) << "a refused file is read once";
    }
    {
        LogCapture log;
        // Ping holds a copy of Pong, which holds a copy of Ping. Without a stop this would never
        // end; the circle is logged and an object still comes back.
        EXPECT_NE(world.Instantiate(*Resources::Load("UI/LayoutFileTest/Ping")), nullptr);
        EXPECT_TRUE(log.Contains("templates start from each other in a circle"));
    }
    // A builder of a layout that has no file shows in the content check.
    UILayouts::RegisterBuilder("LayoutFileTest/Missing", [](UILayout&) {});
    std::vector<ContentRef> builders;
    // Keeps only the names of this test, so that nothing else on the search paths can change the
    // count. The files written above are all found, which leaves the builder without a file.
    for (const ContentRef& r : ContentRefs::Collect())
        if (r.name.find("LayoutFileTest/") != std::string::npos) builders.push_back(r);
    std::vector<ContentRef> missing = ContentRefs::Missing(builders);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].name, "UI/LayoutFileTest/Missing");
    // The fixture's destructor clears only the builder of UI/Test/Menu, so this one has to be
    // taken away here.
    UILayouts::RegisterBuilder("LayoutFileTest/Missing", nullptr);
    // The temporary folder is about to go, and later tests must not search it. Clearing drops the
    // default paths as well, so they are put back.
    Resources::ClearSearchPaths();
    BuildPaths::UseDefaultResourcePaths();
}

// The content check's reading of a file serves the template asked for later,
// unless the file changed in between.
TEST_F(UILayoutTest, ATemplateAskedForAfterTheContentCheckIsAsTheFileIsNow) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "ui" / "LayoutCheckTest");
    auto write = [&](const std::string& name, int width) {
        std::ofstream(content.path() / "ui" / "LayoutCheckTest" / (name + ".json"))
            << R"({"rect": {"sizeDelta": [)" << width << ", 20]}}";
    };
    write("Kept", 10);
    write("Changed", 10);
    Resources::AddSearchPath(content.str());
    // Called for the reading it does; the list it returns is not needed.
    ContentRefs::Collect();
    // 30 has as many digits as 10, so the file keeps its size and the size alone cannot show that
    // it changed.
    write("Changed", 30);
    // Kept should come out as it was read, 10 wide, and Changed with the 30 written after the
    // check.
    for (auto [name, width] : {std::pair{"Kept", 10.0f}, std::pair{"Changed", 30.0f}}) {
        const Template* t = Resources::Load(std::string("UI/LayoutCheckTest/") + name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(world.Instantiate(*t)->GetComponent<RectTransform>()->sizeDelta(), Vector2(width, 20)) << name;
    }
    Resources::ClearSearchPaths();
    BuildPaths::UseDefaultResourcePaths();
}

TEST_F(UILayoutTest, AnInputFieldFromALayoutFindsItsPartsAndKeepsItsSettings) {
    // This layout is not registered by the fixture; it is found on the default resource paths that
    // the constructor sets.
    const Template* t = Resources::Load("UI/Test/Widgets/InputField");
    ASSERT_NE(t, nullptr);
    GameObject* go = world.Instantiate(*t);
    auto* field = go->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->textComponent.get(), nullptr);
    EXPECT_EQ(field->textComponent->text(), "42");
    ASSERT_NE(field->placeholder.get(), nullptr);
    // The field starts with the text "42", so its placeholder is hidden.
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(field->contentType(), InputContentType::IntegerNumber);
    EXPECT_EQ(field->characterLimit(), 6);
    // Both settings show in one go: the 'x' is no digit, and of the seven digits the limit of 6
    // keeps "123456".
    field->SetText("1234567x");
    EXPECT_EQ(field->text(), "123456");
    // A copy of the field has one caret graphic, as the original.
    GameObject* copy = world.Instantiate(*go);
    Frames(1);
    std::vector<InputFieldCaret*> carets;
    copy->GetComponentsInChildren<InputFieldCaret>(carets);
    EXPECT_EQ(carets.size(), 1u);
}

}  // namespace
