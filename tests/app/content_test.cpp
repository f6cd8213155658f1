// Every behaviour tree, skeleton, effect, animator and sequence in content/ loads, with
// every library of the game linked, so that the task classes and track kinds
// the files name are all registered, as they are in the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/animator/Animator.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/ContentRefs.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Look.h"
#include "engine/sequence/SequencePlayer.h"
#include "engine/ui/RectTransform.h"
#include "frame/camera/CameraController.h"
#include "frame/camera/CameraShakeController.h"
#include "frame/GlobalConstant.h"
#include "frame/pool/PoolManager.h"
#include "frame/data/GameTypes.h"
#include "frame/services/BGMManager.h"
#include "frame/services/SFXManager.h"

namespace {

// Checks every file of a content folder; how many there were.
int CheckFolder(const std::string& folder, const std::function<bool(const std::string&, const std::string&)>& ok) {
    int n = 0;
    for (const std::string& name : engine::Resources::ListJson(folder)) {
        std::string path = folder + "/" + name;
        auto text = engine::Resources::LoadBytes(path);
        EXPECT_TRUE(text && ok(path, *text)) << path;
        ++n;
    }
    return n;
}

// No warning and no error was logged.
void ExpectNothingButInformation(const engine::LogCapture& logs) {
    for (const engine::LogLine& line : logs.lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

TEST(Content, EveryTreeSkeletonEffectAnimatorAndSequenceFileLoads) {
    engine::BuildPaths::UseDefaultResourcePaths();
    CheckFolder("bt", [](const std::string& p, const std::string& t) { return engine::bt::BehaviorTree::Validate(t, p); });
    int skeletons = CheckFolder("anim", [](const std::string& p, const std::string& t) {
        return engine::SkeletonData::Parse(t, p) != nullptr;
    });
    int animators = CheckFolder("animator", [](const std::string& p, const std::string& t) {
        return engine::AnimatorController::Parse(t, p) != nullptr;
    });
    int effects = CheckFolder("fx", [](const std::string& p, const std::string& t) {
        return engine::ParticleSettings::Parse(t, p).has_value();
    });
    CheckFolder("sequence", [](const std::string& p, const std::string& t) { return engine::SequencePlayer::Validate(t, p); });
    EXPECT_GE(skeletons, 1);
    EXPECT_GE(effects, 1);
    EXPECT_GE(animators, 1);
}

// Every scene file builds and every template file makes its object, with
// nothing refused or missing on the way.
TEST(Content, EverySceneAndTemplateFileBuildsWithoutAnError) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::LogCapture logs;
    int scenes = 0, templates = 0;
    for (const std::string& name : engine::Resources::ListJson("scenes")) {
        SCOPED_TRACE(name);
        engine::World w(1);
        engine::WorldScope scope(w);
        std::string sceneName = name.substr(name.rfind('/') + 1);
        ASSERT_TRUE(w.scenes().Exists(sceneName));
        w.scenes().LoadScene(sceneName);
        w.Step(1.0 / 60);
        EXPECT_EQ(w.scenes().GetActiveScene().name, sceneName);
        ++scenes;
    }
    for (const std::string& name : engine::Resources::ListJson("templates")) {
        SCOPED_TRACE(name);
        engine::World w(1);
        engine::WorldScope scope(w);
        const engine::Template* t = w.FindTemplate(name);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(w.Instantiate(*t), nullptr);
        ++templates;
    }
    ExpectNothingButInformation(logs);
    EXPECT_GE(scenes, 1);
    EXPECT_GE(templates, 1);
}

// Every UI layout file is a template "UI/<path>" whose copy builds with
// nothing refused or missing, each element with its rectangle.
TEST(Content, EveryUILayoutFileBuildsWithoutAnError) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::LogCapture logs;
    int layouts = 0;
    for (const std::string& name : engine::Resources::ListJson("ui")) {
        SCOPED_TRACE(name);
        engine::World w(1);
        engine::WorldScope scope(w);
        const engine::Template* t = w.FindTemplate("UI/" + name);
        ASSERT_NE(t, nullptr);
        engine::GameObject* go = w.Instantiate(*t);
        ASSERT_NE(go, nullptr);
        std::function<void(engine::GameObject&)> check = [&](engine::GameObject& e) {
            EXPECT_NE(engine::RectTransform::Of(e), nullptr) << e.name();
            for (engine::Transform* c : e.transform().children()) check(c->gameObject());
        };
        check(*go);
        ++layouts;
    }
    ExpectNothingButInformation(logs);
    EXPECT_GE(layouts, 1);
}

// Every name that content points at (looks, sounds, terms, templates, task
// classes, animations, table prefabs, ...) exists.
TEST(Content, EveryNameThatDataPointsAtExists) {
    engine::BuildPaths::UseDefaultResourcePaths();
    std::vector<engine::ContentRef> refs = engine::ContentRefs::Collect();
    std::vector<engine::ContentRef> missing = engine::ContentRefs::Missing(refs);
    for (const auto& r : missing) ADD_FAILURE() << r.where << " names the " << r.kind << " '" << r.name << "'";
}

// The check itself: each kind resolves what exists and refuses what does not,
// and the message names the place that points at the missing name.
TEST(Content, MissingNamesAreReportedWithTheirPlace) {
    engine::BuildPaths::UseDefaultResourcePaths();
    std::vector<engine::ContentRef> refs = {
        {"look", "test/ball", "a"},           {"look", "test/no_such_look", "b"},
        {"sound", "sounds/Pick", "c"},        {"sound", "sounds/NoSuchSound", "d"},
        {"term", "test_scene_title", "e"},    {"term", "no_such_term", "f"},
        {"animation", "test/beacon:pulse", "g"}, {"animation", "test/beacon:no_such", "h"},
        {"task", "Sequence", "i"},            {"task", "NoSuchTask", "j"},
        {"no such kind", "x", "k"},
        {"class", "LookRenderer", "l"},       {"class", "NoSuchClass", "m"},
        {"class", "Renderer", "n"},  // abstract: never made by name
        {"scene", "DataTestScene", "o"},      {"scene", "EngineTestScene", "p"},
        {"scene", "NoSuchScene", "q"},
        {"template", "test/Crate", "r"},      {"template", "Crate", "s"},
        {"template", "NoSuchTemplate", "t"},
    };
    engine::LogCapture logs;
    std::vector<engine::ContentRef> missing = engine::ContentRefs::Missing(refs);
    std::string where;
    for (const auto& r : missing) where += r.where;
    EXPECT_EQ(where, "bdfhjkmnqt");
}

template <class T>
T* FromTemplate(engine::World& w, const char* name) {
    const engine::Template* t = w.FindTemplate(name);
    engine::GameObject* go = t ? w.Instantiate(*t) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}

// The sound players' templates: every global sound key of the game has its
// sound, every level theme, both fight tracks and the game-over screen have
// music, and every music loop is of a sane length and never clips.
TEST(Content, EverySoundKeyAndLevelThemeHasItsSound) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World w(1);
    engine::WorldScope scope(w);
    engine::LogCapture logs;
    auto* sfx = FromTemplate<game::SFXManager>(w, "SFXManager");
    auto* bgm = FromTemplate<game::BGMManager>(w, "BGMManager");
    ASSERT_TRUE(sfx && bgm);

    using K = game::GlobalConstant;
    for (std::string_view key : std::initializer_list<std::string_view>{
             K::KeySoundHighlight, K::KeySoundPick, K::KeySoundUseMoney, K::KeySoundNoMoney, K::KeySoundDropMoney,
             K::KeySoundSoMuchMoney, K::KeySoundChat, K::KeySoundSwitchWeapon, K::KeySoundDash, K::KeySoundHitShield,
             "CoinToCore", "CoinToCoreDone"}) {
        auto a = std::find_if(sfx->globalSFX.begin(), sfx->globalSFX.end(), [&](const auto& s) { return s.key == key; });
        EXPECT_TRUE(a != sfx->globalSFX.end() && a->clip) << key;
    }
    EXPECT_EQ(sfx->max2dChannel, 5);
    EXPECT_EQ(sfx->max3dChannel, 5);
    EXPECT_EQ(sfx->maxUIChannel, 5);

    std::vector<game::SoundClip> music = {bgm->battleBGM, bgm->bossBattleBGM,
                                          w.Singleton<engine::AudioSystem>().clips().Find("music/GameOver")};
    for (const game::EnumName& level : game::EnumNames<game::LevelCategory>()) {
        auto a = std::find_if(bgm->bgms.begin(), bgm->bgms.end(),
                              [&](const game::BGMAsset& b) { return int(b.level) == level.value; });
        ASSERT_TRUE(a != bgm->bgms.end()) << level.name;
        music.push_back(a->Clip(w));
    }
    for (const game::SoundClip& clip : music) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        EXPECT_TRUE(clip->loops);
        EXPECT_GE(clip->length(), 60.0f) << "a minute before it comes round again";
        EXPECT_LE(clip->length(), 120.0f);
        float peak = 0;
        for (float s : clip->Samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 1.0f);  // the synthesiser clamps: 1 means it clipped
        EXPECT_GT(peak, 0.2f);
    }
    ExpectNothingButInformation(logs);
}

// The result screens' dead players: every character has its own lying
// picture and its own ghost skin, showing a set of marks no other character
// shows; the ghost has both its animations, its rise ends where its float
// begins, and every shape its skeleton poses is in its look (a misspelt one
// would silently stand still).
TEST(Content, EveryCharacterHasItsDeathAvatarAndGhostSkin) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World w(1);
    engine::WorldScope scope(w);
    engine::LogCapture logs;
    auto& looks = w.Singleton<engine::LookLibrary>();
    std::shared_ptr<const engine::SkeletonData> ghost = engine::SkeletonData::Load("ui/PlayerGhost");
    std::shared_ptr<const engine::Look> ghostLook = looks.Find("ui/PlayerGhost");
    ASSERT_TRUE(ghost && ghostLook);
    const engine::Animation* rise = ghost->FindAnimation("out_from_body");
    ASSERT_TRUE(rise && ghost->FindAnimation("idle"));
    EXPECT_NEAR(rise->duration, 1.2f, 0.1f);
    const engine::Animation* idle = ghost->FindAnimation("idle");
    // No jump where the rise hands over to the float, nor where the float loops.
    auto at = [](const engine::Animation& a, const std::string& shape, float t) {
        engine::ShapePose p;
        if (auto it = a.shapes.find(shape); it != a.shapes.end()) it->second.Apply(t, p);
        return p;
    };
    auto same = [](const engine::ShapePose& a, const engine::ShapePose& b) {
        return std::fabs(a.offset.x - b.offset.x) < 1e-3f && std::fabs(a.offset.y - b.offset.y) < 1e-3f &&
               std::fabs(a.scale.x - b.scale.x) < 1e-3f && std::fabs(a.scale.y - b.scale.y) < 1e-3f &&
               std::fabs(a.rotation - b.rotation) < 1e-2f && std::fabs(a.tint.a - b.tint.a) < 1e-2f;
    };
    for (const std::string& shape : ghost->shapes()) {
        EXPECT_GE(ghostLook->IndexOf(shape), 0) << shape;
        EXPECT_TRUE(same(at(*rise, shape, rise->duration), at(*idle, shape, 0))) << shape;
        EXPECT_TRUE(same(at(*idle, shape, 0), at(*idle, shape, idle->duration))) << shape;
    }

    std::set<std::set<std::string>> shownSets;
    for (const game::EnumName& c : game::EnumNames<game::Character>()) {
        if (c.value == int(game::Character::unknown)) continue;
        const std::string key(c.name);
        SCOPED_TRACE(key);
        std::shared_ptr<const engine::Look> avatar = looks.FindPicture("Textures/PlayerDeathAvatar/" + key);
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(avatar->picture.has_value());
        const engine::Skin* skin = ghost->FindSkin(key);
        ASSERT_NE(skin, nullptr);
        std::set<std::string> shown;
        for (const engine::Shape& s : ghostLook->shapes) {
            auto it = skin->shapes.find(s.name);
            if (it == skin->shapes.end() || !it->second.hidden) shown.insert(s.name);
        }
        EXPECT_TRUE(shownSets.insert(shown).second) << "shows the same marks as another character";
    }
    ExpectNothingButInformation(logs);
}

// The camera rig's template: its three shots with their size limits, the
// player shot's resting noise, a profile for every level, and both boss
// sequences loaded with the track that drives the main camera.
TEST(Content, TheCameraRigHasItsShotsProfilesAndBothBossSequences) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::World w(1);
    engine::WorldScope scope(w);
    engine::LogCapture logs;
    auto* cam = FromTemplate<game::CameraController>(w, "CameraController");
    ASSERT_NE(cam, nullptr);
    for (engine::CameraShot* shot : {cam->playerCamera.get(), cam->pauseCamera.get(), cam->gameoverCamera.get()}) {
        ASSERT_NE(shot, nullptr);
        EXPECT_LT(shot->minOrthographicSize, shot->maxOrthographicSize);
    }
    EXPECT_EQ(cam->playerCamera->follow.get(), cam->targetGroup.get());
    auto* shake = cam->playerCamera->GetComponent<game::CameraShakeController>();
    ASSERT_NE(shake, nullptr);
    EXPECT_GT(shake->IdleAmplitude, 0);
    EXPECT_EQ(cam->levelPost.size(), game::EnumNames<game::LevelCategory>().size());
    for (const game::EnumName& level : game::EnumNames<game::LevelCategory>())
        EXPECT_FALSE(cam->GetLevelPostProfile(game::LevelCategory(level.value)).empty()) << level.name;

    for (auto [director, track] : {std::pair{cam->bossFocusDirector.get(), "BossFocusTrack"},
                                   {cam->bossDeadDirector.get(), "BossDeadTrack"}}) {
        ASSERT_NE(director, nullptr);
        ASSERT_TRUE(director->Load()) << director->sequenceName;
        EXPECT_TRUE(director->HasTrack(track)) << director->sequenceName;
        EXPECT_GT(director->duration(), 1);
    }
    ExpectNothingButInformation(logs);
}

}  // namespace

namespace {

// The pool's registration lists as the game reads them, with every class
// of the game loaded (damage objects are pooled too): every entry names a
// template, no key is repeated, and every effect of fxPool returns itself to
// its pool after a short while.
TEST(PoolContent, EveryEntryNamesATemplateOnceAndEveryEffectReturnsItself) {
    engine::BuildPaths::UseDefaultResourcePaths();
    engine::LogCapture log;
    const game::PoolRegistration r = game::PoolRegistration::Load();
    EXPECT_GE(r.fxPool.size(), 16u);
    std::set<std::string> keys;
    for (const auto* list : {&r.prefabPool, &r.damagePool, &r.fxPool})
        for (const game::PoolObject& p : *list) {
            EXPECT_TRUE(keys.insert(p.key).second) << "repeated key " << p.key;
            EXPECT_NE(engine::TemplateRegistry::FindShared(p.prefab), nullptr) << p.key << ": " << p.prefab;
        }
    // The effects the game spawns by key.
    for (std::string_view key : {game::GlobalConstant::KeyFXAoeAfterCrit})
        EXPECT_TRUE(keys.count(std::string(key))) << "no pool entry for " << key;

    engine::World world(7);
    engine::WorldScope scope(world);
    const engine::Template* t = engine::Resources::Load("PoolManager");
    ASSERT_NE(t, nullptr);
    world.Instantiate(*t);
    game::PoolManager* pm = game::PoolManager::SharedInstance();
    ASSERT_NE(pm, nullptr);
    // Effects a creature shows while it holds a buff: the buff takes them away.
    const std::set<std::string, std::less<>> held = {"FX_AddDamagePandaaS"};
    for (const game::PoolObject& p : r.fxPool) {
        SCOPED_TRACE(p.key);
        ASSERT_EQ(pm->FindPool(p.key)->objList.size(), 3u);
        engine::Ref<engine::GameObject> fx(pm->GetEntity(p.key));
        ASSERT_TRUE(fx);
        if (held.count(p.key)) continue;
        int frames = 0;
        while (fx->activeSelf() && frames < 5 * 60) {
            world.RunFrames(1);
            ++frames;
        }
        EXPECT_FALSE(fx->activeSelf()) << "still showing after 5 s";
        EXPECT_GT(frames, 6);  // it was seen
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
