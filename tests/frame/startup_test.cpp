// The way from the first scene to the hub: the language, the storage
// permission and its panels, the splash's settings, timing and manager set,
// the opening and its skip prompt.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/core/Permission.h"
#include "engine/core/Scene.h"
#include "engine/input/Controller.h"
#include "engine/input/InputManager.h"
#include "engine/l10n/Localization.h"
#include "engine/render/RenderSystem.h"
#include "engine/sequence/SequencePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "frame/GameManager.h"
#include "frame/GlobalConstant.h"
#include "frame/data/HalbrookPlayerPrefs.h"
#include "frame/services/BasementScene.h"
#include "frame/services/EmptyScene.h"
#include "frame/services/OpeningSkip.h"
#include "frame/services/SkipTip.h"
#include "frame/services/SplashScene.h"
#include "support/TestSupport.h"
#include "ui/SettingManager.h"

namespace game {
namespace {

using engine::GameObject;

// A world whose scenes are plain markers, with one virtual pad on player 0.
class StartupTest : public testing_support::WorldTest {
protected:
    StartupTest() {
        engine::BuildPaths::UseDefaultResourcePaths();
        // The real scenes are replaced by empty builders, so a test can see by name where the flow
        // went without loading what those scenes contain.
        for (const char* name : {"Splash", "OpeningScene", "Basement"})
            world.scenes().Register(name, [](engine::World&, const engine::Scene&) {});
        pad = &world.Singleton<engine::InputManager>().AddVirtualController(engine::ControllerType::Joystick, "Pad");
        pad->SetDeadZone(0);
    }
    std::string Active() { return world.scenes().GetActiveScene().name; }
    // One frame with the pad's button held, one with it released.
    void Press(const char* button) {
        // The button stays down for a whole frame so that the update in it can see the press. A
        // call therefore takes two frames, which matters wherever a test counts them.
        pad->SetButton(pad->FindElement(button)->id, true);
        Frames(1);
        pad->SetButton(pad->FindElement(button)->id, false);
        Frames(1);
    }
    // Builds a scene of our own from `fill` and opens it.
    void Open(const std::string& name, std::function<void(engine::World&)> fill) {
        // `fill` is captured by value because the registered builder outlives this call. The frame
        // after LoadScene lets the scene open and its objects take their first update, so later
        // frame counts start one frame in.
        world.scenes().Register(name, [fill](engine::World& w, const engine::Scene&) { fill(w); });
        world.scenes().LoadScene(name);
        Frames(1);
    }
    engine::Controller* pad = nullptr;
};

// --- language ---------------------------------------------------------------------------

TEST_F(StartupTest, TheLanguageIsSettledOnceAndStored) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        std::string device;
        std::string want;
        std::optional<bool> isChinese;  // nothing: left as it was (never stored)
    };
    // The second and third rows differ only in the variant: Taiwan gives "Chinese (Traditional)"
    // with the flag false, while Simplified is reduced to plain "Chinese" with the flag true. In
    // the first row the stored language wins over an English device, and the flag is not written
    // at all.
    const std::vector<Case> cases = {
        {"a stored language wins", "Chinese", "English (United States)", "Chinese", std::nullopt},
        {"another Chinese variant is Traditional", std::nullopt, "Chinese (Taiwan)", "Chinese (Traditional)", false},
        {"Simplified is kept and matches Chinese", std::nullopt, "Chinese (Simplified)", "Chinese", true},
        {"the PRC is Chinese", std::nullopt, "Chinese (PRC)", "Chinese", true},
        {"an unknown one falls back", std::nullopt, "Japanese", "English", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case leaves a stored language behind, and a stored language wins, so without this
        // the second case would simply repeat the first.
        HalbrookPlayerPrefs::DeleteAll();
        if (c.stored) HalbrookPlayerPrefs::SetString(std::string(GlobalConstant::LANGUAGE), *c.stored);
        // The result has to agree in three places: the returned name, the language in use and the
        // stored preference the next launch will read.
        EXPECT_EQ(EmptyScene::SettleLanguage(c.device), c.want);
        EXPECT_EQ(world.Singleton<engine::Localization>().currentLanguage(), c.want);
        EXPECT_EQ(HalbrookPlayerPrefs::GetString(std::string(GlobalConstant::LANGUAGE)), c.want);
        const std::string chinese(GlobalConstant::IS_CHINESE);
        // The presence of the key is checked apart from its value, because a flag that was never
        // written differs from one written as false.
        ASSERT_EQ(HalbrookPlayerPrefs::HasKey(chinese), c.isChinese.has_value());
        if (c.isChinese) {
            EXPECT_EQ(HalbrookPlayerPrefs::GetBool(chinese), *c.isChinese);
        }
    }
}

// --- permission -------------------------------------------------------------------------

// Answers every request with the same word, or never.
class ScriptedPermission : public engine::PermissionProvider {
public:
    enum class Answer { Granted, Denied, DeniedForGood, Never };
    // The counter belongs to the fixture. The provider itself is handed over to the Permission
    // singleton, so the test reads the number of requests through this pointer's target.
    explicit ScriptedPermission(Answer a, int* asked) : answer_(a), asked_(asked) {}
    // Always "not yet", so the scene has to make a request before it can go on.
    bool HasUserAuthorizedPermission(std::string_view) override { return false; }
    void RequestUserPermission(std::string_view p, const engine::PermissionCallbacks& cb) override {
        // Counted before the answer, so a request that never gets one still shows up. The
        // callbacks run inside this call, which means the scene hears the answer before its
        // request returns.
        ++*asked_;
        switch (answer_) {
            case Answer::Granted: cb.granted(p); break;
            case Answer::Denied: cb.denied(p); break;
            case Answer::DeniedForGood: cb.deniedAndDontAskAgain(p); break;
            case Answer::Never: break;
        }
    }

private:
    Answer answer_;
    int* asked_;
};

class FirstSceneTest : public StartupTest {
protected:
    // Without an answer, the provider already in place is kept. With one, a new provider replaces
    // it and the same counter goes on counting.
    void OpenFirstScene(std::optional<ScriptedPermission::Answer> answer) {
        if (answer)
            world.Singleton<engine::Permission>().SetProvider(std::make_unique<ScriptedPermission>(*answer, &asked));
        // The builder makes the smallest tree the scene needs: two panels, with the request and
        // cancel buttons under one and the confirm button under the other. `first` is set anew on
        // each opening, so it refers to the latest scene.
        Open("First", [this](engine::World& w) {
            GameObject* go = w.CreateGameObject("First");
            GameObject* info = w.CreateGameObject("PermissionInfo", go);
            GameObject* confirm = w.CreateGameObject("ConfirmInfo", go);
            GameObject* request = w.CreateGameObject("Request", info);
            auto* scene = go->AddComponent<EmptyScene>();
            scene->permissionInfo = engine::MakeRef(info);
            scene->confirmInfo = engine::MakeRef(confirm);
            scene->requestBtn = engine::MakeRef(request->AddComponent<engine::Button>());
            scene->cancelBtn = engine::MakeRef(w.CreateGameObject("Cancel", info)->AddComponent<engine::Button>());
            scene->confirmBtn = engine::MakeRef(w.CreateGameObject("Ok", confirm)->AddComponent<engine::Button>());
            first = engine::MakeRef(scene);
        });
    }
    // A reference whose object is gone counts as not shown.
    static bool Shown(const engine::Ref<GameObject>& panel) { return panel && panel->activeSelf(); }
    int asked = 0;
    engine::Ref<EmptyScene> first;
};

TEST_F(FirstSceneTest, GrantedGoesStraightToTheSplash) {
    OpenFirstScene(std::nullopt);  // the platform's own answer
    EXPECT_FALSE(Shown(first->permissionInfo));
    EXPECT_FALSE(Shown(first->confirmInfo));
    Frames(1);
    EXPECT_EQ(Active(), "Splash");
}

TEST_F(FirstSceneTest, ADenialShowsItsPanelAndEveryButtonGoesOn) {
    struct Case {
        ScriptedPermission::Answer answer;
        bool permissionPanel, confirmPanel;
    };
    for (const Case& c : {Case{ScriptedPermission::Answer::Denied, true, false},
                          Case{ScriptedPermission::Answer::DeniedForGood, false, true}}) {
        OpenFirstScene(c.answer);
        // In the granted case one frame after opening is enough to reach the splash, so two frames
        // without a change show that the scene is waiting for a button.
        Frames(2);
        EXPECT_EQ(Active(), "First");
        EXPECT_EQ(Shown(first->permissionInfo), c.permissionPanel);
        EXPECT_EQ(Shown(first->confirmInfo), c.confirmPanel);
    }
    // The request button asks again; cancel goes on whatever the answer.
    const int before = asked;
    // The scene open here is the one from the last case, refused for good. `asked` has been
    // counting since the first case, hence the comparison with `before` and not with a fixed
    // number.
    first->requestBtn->onClick.Invoke();
    EXPECT_EQ(asked, before + 1);
    // Pressing confirm hides its panel at once; the scene change comes with the next frame.
    first->confirmBtn->onClick.Invoke();
    EXPECT_FALSE(Shown(first->confirmInfo));
    Frames(1);
    EXPECT_EQ(Active(), "Splash");
}

TEST_F(FirstSceneTest, CancelGoesOnOnlyWhileAPanelShows) {
    OpenFirstScene(ScriptedPermission::Answer::Never);
    Press("B");
    Frames(2);
    EXPECT_EQ(Active(), "First") << "no panel: cancel does nothing";
    // The provider never answers, so no panel would come up by itself; the test opens it directly.
    // Of the two frames in the next Press, the first sees the button and the change of scene is
    // done by the end of the second.
    first->ShowPermissionInfoWindow();
    Press("B");
    EXPECT_EQ(Active(), "Splash");
}

// --- splash -----------------------------------------------------------------------------

class SplashTest : public StartupTest {
protected:
    SplashTest() {
        // The recorded native size is static and would carry over between tests. Zero means "not
        // recorded yet", so it is cleared before each test and again afterwards.
        Halbrook::MobileResolution::nativeWidth = Halbrook::MobileResolution::nativeHeight = 0;
    }
    ~SplashTest() override {
        Halbrook::MobileResolution::nativeWidth = Halbrook::MobileResolution::nativeHeight = 0;
    }
    void OpenSplash() {
        Open("SplashUnderTest", [this](engine::World& w) {
            splash = engine::MakeRef(w.CreateGameObject("Splash")->AddComponent<SplashScene>());
        });
    }
    engine::Ref<SplashScene> splash;
};

TEST_F(SplashTest, AppliesTheStoredDisplaySettings) {
    engine::RenderSystem& render = world.Singleton<engine::RenderSystem>();
    // The screen is set before the splash opens, because the splash works from the native size it
    // finds. Half of 1080 lines is 540, below the minimum, so 720 is used; the ratio 720/1080
    // turns 2400 columns into 1600.
    render.SetScreen({2400, 1080}, 1);
    HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_V_SYNC), true);
    HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_HIGH_RESOLUTION), false);
    HalbrookPlayerPrefs::SetBool(std::string(GlobalConstant::IS_HIGH_FRAME_RATE), false);
    OpenSplash();
    Frames(1);
    EXPECT_EQ(render.display().vSyncCount, 1);
    EXPECT_EQ(render.display().targetFrameRate, 30);
    EXPECT_EQ(render.display().resolution, (engine::Vector2Int{1600, 720}));
    EXPECT_TRUE(render.display().fullScreen);
    // Full resolution restores the native size exactly, whatever came between.
    SettingManager::SetResolution_Mobile(true);
    EXPECT_EQ(render.display().resolution, (engine::Vector2Int{2400, 1080}));
    EXPECT_TRUE(SettingManager::GetResolution_Moblie());
    SettingManager::SetFrameRate_Moblie(true);
    EXPECT_EQ(render.display().targetFrameRate, 60);
    EXPECT_TRUE(SettingManager::GetFrameRate_Moblie());
}

TEST_F(SplashTest, TheDefaultsKeepTheNativeSizeAtSixtyFrames) {
    engine::RenderSystem& render = world.Singleton<engine::RenderSystem>();
    // Nothing is stored in this test, so the size found before the splash must still be there
    // after it has applied its settings.
    const engine::Vector2Int before = render.display().resolution;
    OpenSplash();
    Frames(1);
    EXPECT_EQ(render.display().vSyncCount, 0);
    EXPECT_EQ(render.display().targetFrameRate, 60);
    EXPECT_EQ(render.display().resolution, before);
}

TEST(MobileResolution, ReducedHasHalfTheLinesButNeverFewerThan720) {
    struct Case {
        int w, h, wantW, wantH;
    };
    // The ratio is the wanted number of lines over the native number. 1440 lines halve to exactly
    // 720, and 1800 to 900, which is above the minimum and is kept. 600 lines are raised to 720, a
    // ratio of 1.2, so "reduced" can also enlarge: 1280 columns become 1536.
    for (const Case& c : {Case{2400, 1080, 1600, 720}, Case{2960, 1440, 1480, 720}, Case{3200, 1800, 1600, 900},
                          Case{1280, 600, 1536, 720}}) {
        Halbrook::MobileResolution::nativeWidth = c.w;
        Halbrook::MobileResolution::nativeHeight = c.h;
        const float r = Halbrook::MobileResolution::GetResolutionRatio(false);
        EXPECT_EQ(int(r * float(c.w)), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(int(r * float(c.h)), c.wantH) << c.w << "x" << c.h;
        EXPECT_EQ(Halbrook::MobileResolution::GetResolutionRatio(true), 1.0f);
    }
    // The height still holds 600 from the last case, so a zero width alone is enough to give the
    // ratio 1.
    Halbrook::MobileResolution::nativeWidth = 0;
    EXPECT_EQ(Halbrook::MobileResolution::GetResolutionRatio(false), 1.0f) << "no size recorded yet";
    Halbrook::MobileResolution::nativeHeight = 0;
}

TEST_F(SplashTest, TheFirstLaunchGoesToTheOpeningAndLaterOnesToTheHub) {
    // Both rounds share one set of preferences, and their order is the point: the first stores
    // that the game has been launched, which sends the second to the hub.
    for (const char* want : {"OpeningScene", "Basement"}) {
        SCOPED_TRACE(want);
        // Cleared first, so that the true value checked below must come from the splash.
        BasementScene::SetWillShowIntro(false);
        OpenSplash();
        // 4 s of frames, less one: still the splash, the next scene held back.
        Frames(239);
        EXPECT_EQ(Active(), "SplashUnderTest");
        ASSERT_TRUE(splash->operation());
        // A load whose activation is held back rests at 0.9, so this value means the next scene is
        // ready and waiting, not that it is still loading.
        EXPECT_FLOAT_EQ(splash->operation()->progress, 0.9f);
        EXPECT_TRUE(BasementScene::WillShowIntro());
        Frames(3);
        EXPECT_EQ(Active(), want);
        EXPECT_TRUE(HalbrookPlayerPrefs::GetBool(SplashScene::IS_NOT_FIRST_GAME));
    }
}

TEST_F(SplashTest, BuildsTheManagerSetAndTheLastingObjectsOnce) {
    OpenSplash();
    // Two frames in, the objects for input and events already exist, while the managers do not.
    // The two are built at different moments of the splash.
    Frames(2);
    EXPECT_EQ(GameManager::Host(), nullptr) << "the splash builds the managers at its end";
    ASSERT_NE(world.Find("InputManager"), nullptr);
    ASSERT_NE(world.Find("EventSystem"), nullptr);
    // Carries the splash past its 4 s, so the managers are there and the next scene has opened.
    Frames(240);
    EXPECT_NE(GameManager::Host(), nullptr);
    // A second splash in the same process makes no second set of lasting objects.
    OpenSplash();
    Frames(2);
    int inputs = 0;
    // The lasting objects are counted among the roots under handle 0. Find would return a single
    // object even if there were two of that name.
    for (GameObject* go : world.RootObjects(0)) inputs += go->name() == "InputManager";
    EXPECT_EQ(inputs, 1);
}

// --- opening and the skip prompt --------------------------------------------------------

constexpr const char* kOpeningSequence = R"({ "duration": 15, "wrap": "Hold", "tracks": [] })";

class OpeningTest : public StartupTest {
protected:
    void OpenOpening() {
        // An ASSERT in this lambda leaves only the lambda. `opening` and `tip` would then stay
        // empty while the test itself carried on.
        Open("OpeningUnderTest", [this](engine::World& w) {
            GameObject* seq = w.CreateGameObject("Opening");
            auto* player = seq->AddComponent<engine::SequencePlayer>();
            ASSERT_TRUE(player->LoadFromText(kOpeningSequence, "test"));
            player->Play();
            GameObject* root = w.CreateGameObject("Skip");
            root->SetActive(false);  // wakes once set, as a scene file's objects do
            GameObject* camera = w.CreateGameObject("ReplaceCamera");
            // The prompt has two levels: "SkipTip" carries the component, and "Tip" below it is
            // what is seen, with one hint for phones and one as text.
            GameObject* tipRoot = w.CreateGameObject("SkipTip", root);
            GameObject* tipGo = w.CreateGameObject("Tip", tipRoot);
            GameObject* phone = w.CreateGameObject("PhoneTip", tipGo);
            GameObject* text = w.CreateGameObject("Text", tipGo);
            auto* t = tipRoot->AddComponent<SkipTip>();
            t->tipGameObject = engine::MakeRef(tipGo);
            t->phoneTip = engine::MakeRef(phone);
            t->tipTextGameObject = engine::MakeRef(text);
            auto* o = root->AddComponent<OpeningSkip>();
            o->timeline = engine::MakeRef(player);
            o->replaceCamera = engine::MakeRef(camera);
            opening = engine::MakeRef(o);
            tip = engine::MakeRef(t);
            root->SetActive(true);
        });
    }
    // Both levels have to be active. Using the prompt switches off the outer object, so a check of
    // the inner one alone could still read as shown.
    bool PromptShown() { return tip && tip->gameObject().activeSelf() && tip->tipGameObject->activeSelf(); }
    engine::Ref<OpeningSkip> opening;
    engine::Ref<SkipTip> tip;
};

TEST_F(OpeningTest, AKeyShowsThePromptAndCancelWithinTwoSecondsSkips) {
    OpenOpening();
    // The camera was created active, so the opening itself has switched it off; it is kept for the
    // moment the sequence is hidden.
    EXPECT_FALSE(opening->replaceCamera->activeSelf());
    EXPECT_FALSE(PromptShown());
    Press("B");  // the first press only shows the prompt, cancel or not
    Frames(1);
    EXPECT_TRUE(PromptShown());
    EXPECT_FALSE(opening->isSkip);
    EXPECT_TRUE(tip->phoneTip->activeSelf());
    EXPECT_FALSE(tip->tipTextGameObject->activeSelf());
    // 130 frames are about 2.2 s. The press of A that follows brings the prompt back, so a timeout
    // is not final, unlike a skip.
    Frames(130);  // past 2 s: gone again
    EXPECT_FALSE(PromptShown());
    Press("A");
    Frames(1);
    EXPECT_TRUE(PromptShown());
    // The button is held for a single frame here, where Press would take two, so the skip is seen
    // in the very frame that gets the button. It comes well within 2 s of the A press.
    pad->SetButton(pad->FindElement("B")->id, true);
    Frames(1);
    EXPECT_TRUE(opening->isSkip);
    EXPECT_FALSE(tip->gameObject().activeSelf()) << "a used prompt is gone for good";
}

TEST_F(OpeningTest, AClickOnThePromptSkips) {
    OpenOpening();
    Press("A");
    Frames(1);
    ASSERT_TRUE(PromptShown());
    engine::PointerEventData e;
    // The click goes to the inner "Tip" object, while SkipTip sits on its parent. The fixture puts
    // no click handler there itself, so the skip shows that a click on the visible part counts for
    // the prompt.
    engine::UIEvents::SendTo<engine::IPointerClickHandler>(tip->tipGameObject.get(),
                                                            [&](engine::IPointerClickHandler& h) { h.OnPointerClick(e); });
    EXPECT_TRUE(opening->isSkip);
    EXPECT_FALSE(tip->gameObject().activeSelf());
}

TEST_F(OpeningTest, ASkipHidesTheSequenceNextFrameAndTheHubFollowsItsLoad) {
    OpenOpening();
    EXPECT_TRUE(BasementScene::WillShowIntro());
    Frames(30);
    EXPECT_EQ(Active(), "OpeningUnderTest") << "the hub waits for the opening";
    // The hub starts loading while the opening still plays, with its activation held back, so a
    // skip has little left to wait for.
    ASSERT_TRUE(opening->operation());
    EXPECT_FALSE(opening->operation()->allowSceneActivation);
    Press("A");
    pad->SetButton(pad->FindElement("B")->id, true);
    Frames(1);  // skipped in this frame's update
    ASSERT_TRUE(opening->isSkip);
    // The frame of the skip only records it. One frame later the sequence is off and the
    // replacement camera is on, so a picture remains; the hub opens in the frame after that. Each
    // step is checked by itself to pin down this order.
    EXPECT_TRUE(opening->timeline->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(opening->timeline->gameObject().activeSelf());
    EXPECT_TRUE(opening->replaceCamera->activeSelf());
    EXPECT_GE(opening->operation()->progress, 0.9f);
    EXPECT_EQ(Active(), "OpeningUnderTest");
    Frames(1);
    EXPECT_EQ(Active(), "Basement");
}

TEST_F(OpeningTest, UnskippedItRunsItsLength) {
    OpenOpening();
    // 890 frames are about 14.8 s of the 15 s sequence. The next 20 bring it to about 15.2 s, so
    // the change falls within that short window.
    Frames(60 * 15 - 10);
    EXPECT_EQ(Active(), "OpeningUnderTest");
    Frames(20);
    EXPECT_EQ(Active(), "Basement");
}

TEST_F(StartupTest, TheEndingSkipHidesTheEndingAndShowsTheResults) {
    Open("Ending", [](engine::World& w) {
        GameObject* ending = w.CreateGameObject("Ending");
        GameObject* board = w.CreateGameObject("ResultBoard");
        board->SetActive(false);
        GameObject* holder = w.CreateGameObject("EndingSkip");
        holder->SetActive(false);
        GameObject* tipGo = w.CreateGameObject("SkipTip", holder);
        tipGo->AddComponent<SkipTip>();
        // The references are filled in while the holder is inactive, and it is activated last, so
        // the component wakes with everything in place.
        auto* skip = holder->AddComponent<EndingSkip>();
        skip->ending = engine::MakeRef(ending);
        skip->resultBoard = engine::MakeRef(board);
        holder->SetActive(true);
    });
    GameObject* holder = nullptr;
    // The holder is looked up among the scene's roots, since it is expected to be inactive, and
    // the Find checks below treat an object that is not found as hidden.
    for (GameObject* go : world.RootObjects(world.scenes().GetActiveScene().handle))
        if (go->name() == "EndingSkip") holder = go;
    ASSERT_NE(holder, nullptr);
    // The builder ended by activating this object, so it must have switched itself off on waking.
    EXPECT_FALSE(holder->activeSelf()) << "hidden until the ending shows it";
    // Skip() is called directly on the first child, the "SkipTip" object made above, while its
    // holder is still hidden.
    holder->transform().children()[0]->gameObject().GetComponent<SkipTip>()->Skip();
    EXPECT_FALSE(world.Find("Ending"));
    // The board was created inactive, so finding it now means the skip has activated it.
    EXPECT_NE(world.Find("ResultBoard"), nullptr);
}

}  // namespace
}  // namespace game
