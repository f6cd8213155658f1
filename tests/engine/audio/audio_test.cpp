// Sound on the null device: the same channels, times and volumes as with a
// real one, without hearing anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Tone(float seconds, const char* name = "tone") {
    AudioClip c;
    c.name = name;
    c.sampleRate = 1000;
    c.samples.assign(size_t(seconds * 1000), 0.5f);
    return std::make_shared<const AudioClip>(std::move(c));
}

class AudioTest : public testing_support::WorldTest {
protected:
    AudioTest() {
        BuildPaths::UseDefaultResourcePaths();
        audio = &world.Singleton<AudioSystem>();
        audio->Open(true);
    }
    AudioSystem* audio = nullptr;
};

TEST(AudioClipTest, NotesHaveTheirPitch) {
    struct Case {
        const char* note;
        float hz;
    };
    for (Case c : {Case{"A4", 440}, Case{"C4", 261.63f}, Case{"A#4", 466.16f}, Case{"Bb4", 466.16f}, Case{"C-1", 8.18f},
                   Case{"H4", 0}, Case{"A", 0}, Case{"C4x", 0}})
        EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.01f) << c.note;
}

TEST(AudioClipTest, RecipesMakeClipsOfTheirLength) {
    auto clip = SynthesizeClip(R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 100, "length": 0.2}]})",
                               "x", 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 4000u);
    EXPECT_NE(clip->samples[100], 0.0f);
    EXPECT_EQ(clip->samples[3000], 0.0f);  // the layer ended at 0.2 s
    EXPECT_FALSE(clip->loops);

    // 8 steps at 120 beats a minute, 2 steps a beat: 2 seconds, a loop.
    auto seq = SynthesizeClip(R"({"sequence": {"bpm": 120, "tracks": [{"notes": "C4 - E4 . G4 - - ."}]}})", "s", 8000);
    ASSERT_TRUE(seq);
    EXPECT_NEAR(seq->length(), 2.0f, 1e-3f);
    EXPECT_TRUE(seq->loops);

    struct Bad {
        const char* json;
        const char* reason;
    };
    for (Bad b : {Bad{"[]", "object"}, Bad{R"({"layers": [{"wave": "organ"}]})", "wave"},
                  Bad{R"({"sequence": {"tracks": [{"notes": "C4 Q9"}]}})", "note"}, Bad{"{}", "layers"}}) {
        std::string err;
        EXPECT_FALSE(SynthesizeClip(b.json, "b", 8000, &err)) << b.json;
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    }
}

// A form plays its sections in order: each track's part of a section, or
// its one part for every section, or silence where it has none.
TEST(AudioClipTest, AFormPlaysItsSectionsInOrder) {
    // Sections of 4 steps at 120 beats a minute, 2 steps a beat: 1 s each at 1000 a second.
    auto clip = SynthesizeClip(R"({"sequence": {"bpm": 120, "form": ["A", "B", "A"], "tracks": [
        {"wave": "square", "notes": {"A": "C4 - - -", "B": ". . . ."}},
        {"wave": "square", "notes": {"B": "G5 - - ."}}]}})", "f", 1000);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 3.0f, 1e-3f);
    EXPECT_TRUE(clip->loops);
    auto energy = [&](int from, int to) {
        float e = 0;
        for (int i = from; i < to; ++i) e += std::fabs(clip->samples[size_t(i)]);
        return e;
    };
    EXPECT_GT(energy(100, 900), 50) << "A: the first track";
    EXPECT_GT(energy(1100, 1700), 50) << "B: the second track alone";
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(clip->samples[size_t(i)], clip->samples[size_t(2000 + i)]) << i;

    // A string part plays in every section.
    auto every = SynthesizeClip(R"({"sequence": {"bpm": 120, "form": ["A", "B"], "tracks": [
        {"notes": "C4 . C4 ."}, {"notes": {"A": ". .", "B": "E4 - - - - - - -"}}]}})", "e", 1000);
    ASSERT_TRUE(every);
    EXPECT_NEAR(every->length(), 1.0f + 2.0f, 1e-3f) << "A of 1 s, B as long as its longest part";

    struct Bad {
        const char* json;
        const char* reason;
    };
    for (Bad b : {Bad{R"({"sequence": {"form": ["A", "Z"], "tracks": [{"notes": {"A": "C4"}}]}})", "'Z'"},
                  Bad{R"({"sequence": {"form": "A", "tracks": [{"notes": "C4"}]}})", "form"},
                  Bad{R"({"sequence": {"tracks": [{"notes": {"A": "C4"}}]}})", "notes"},
                  Bad{R"({"sequence": {"form": ["A"], "tracks": [{"notes": {"A": 4}}]}})", "section 'A'"}}) {
        std::string err;
        EXPECT_FALSE(SynthesizeClip(b.json, "b", 1000, &err)) << b.json;
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    }
}

// Music is read at once and made later: the planned clip knows its length
// before it has samples, and makes exactly the samples the recipe makes at
// once, noise and clipping included.
TEST(AudioClipTest, APlannedClipMakesTheSameSamplesLater) {
    const char* recipes[] = {
        R"({"duration": 0.5, "layers": [{"wave": "noise", "length": 0.2}, {"wave": "saw", "frequency": 90, "start": 0.3, "length": 0.4}]})",
        R"({"volume": 3, "sequence": {"bpm": 150, "form": ["A", "B", "A", "C"], "tracks": [
            {"wave": "square", "duty": 0.3, "notes": {"A": "C4 - E4 .", "B": "G4 - - - - .", "C": "C5"}},
            {"wave": "noise", "frequency": 2000, "notes": "C4 . C4 C4"},
            {"wave": "triangle", "octave": -1, "notes": {"B": "E3 - A3 -"}}]}})",
        R"({"loop": false, "duration": 3, "layers": [{"wave": "sine", "frequency": 300, "frequencyEnd": 600}],
            "sequence": {"bpm": 200, "tracks": [{"notes": "A4 B4 C5 -"}]}})",
    };
    for (const char* r : recipes) {
        auto now = SynthesizeClip(r, "m", 8000);
        auto later = PlanClip(r, "m", 8000);
        ASSERT_TRUE(now && later) << r;
        EXPECT_TRUE(later->samples.empty()) << r;
        EXPECT_FALSE(later->ready()) << r;
        EXPECT_EQ(later->frameCount(), now->samples.size()) << r;
        EXPECT_EQ(later->loops, now->loops) << r;
        EXPECT_EQ(later->Samples(), now->samples) << r;
        EXPECT_TRUE(later->ready()) << r;
    }
    std::string err;
    EXPECT_FALSE(PlanClip(R"({"sequence": {"form": ["A"], "tracks": [{"notes": {"A": "C4 Q9"}}]}})", "b", 8000, &err));
    EXPECT_NE(err.find("bad note 'Q9'"), std::string::npos) << err;
}

// With a device, music is made on the library's worker; whoever reads a
// track first, the worker or the game, it is the same track. A library that
// goes while its worker is at it ends at once, and what it planned can still
// be read.
TEST(AudioClipTest, TheWorkerMakesTheSameMusicAndStopsWithItsLibrary) {
    BuildPaths::UseDefaultResourcePaths();
    std::vector<std::string> music;
    for (const std::string& n : AudioClipLibrary::AvailableNames())
        if (n.rfind("music/", 0) == 0) music.push_back(n);
    ASSERT_GE(music.size(), 3u);
    constexpr int kRate = 4000;
    auto expected = [&](const std::string& n) {
        auto clip = SynthesizeClip(*Resources::LoadBytes("audio/" + n), n, kRate);
        return clip ? clip->samples : std::vector<float>{};
    };
    {
        AudioClipLibrary lib;
        lib.SetSampleRate(kRate);
        lib.MakeInBackground(true);
        std::vector<std::shared_ptr<const AudioClip>> clips;
        for (const std::string& n : music) clips.push_back(lib.Find(n));
        lib.Hurry(*clips.back());
        for (size_t i = clips.size(); i-- > 0;) {
            ASSERT_TRUE(clips[i]) << music[i];
            EXPECT_EQ(clips[i]->Samples(), expected(music[i])) << music[i];
        }
    }
    std::shared_ptr<const AudioClip> kept;
    {
        AudioClipLibrary lib;
        lib.SetSampleRate(kRate);
        for (const std::string& n : music) kept = lib.Find(n);
        lib.MakeInBackground(true);  // what was found before goes to the worker too
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Samples(), expected(music.back()));
}

TEST(AudioClipTest, PitchResamplesTheClip) {
    auto clip = Tone(1.0f);
    EXPECT_EQ(Resample(*clip, 1, 1000, 1).size(), 1000u);
    EXPECT_EQ(Resample(*clip, 2, 1000, 1).size(), 500u);   // twice as fast: half as long
    EXPECT_EQ(Resample(*clip, 0.5f, 1000, 2).size(), 4000u);  // half speed, two channels
    EXPECT_EQ(Resample(*clip, 1, 2000, 1).size(), 2000u);  // device rate above the clip's
    auto out = Resample(*clip, 1, 1000, 1);
    EXPECT_NEAR(out[10], 0.5f * 32767, 1);
}

TEST_F(AudioTest, EveryContentRecipeMakesAClip) {
    auto names = AudioClipLibrary::AvailableNames();
    ASSERT_FALSE(names.empty());
    for (const char* needed : {"sounds/Pick", "sounds/HitShield", "music/Basement"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    LogCapture log;
    EXPECT_EQ(audio->clips().PreloadAll(), int(names.size()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    for (const std::string& n : names) {
        auto c = audio->clips().Find(n);
        ASSERT_TRUE(c) << n;
        EXPECT_GT(c->length(), 0.03f) << n;
        EXPECT_EQ(c->loops, n.rfind("music/", 0) == 0) << n;
        const size_t planned = c->frameCount();
        EXPECT_EQ(c->Samples().size(), planned) << n << ": the length known before it was made";
        for (float s : c->Samples()) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << n;
    }
    EXPECT_EQ(audio->clips().Find("sounds/Nothing"), nullptr);
}

// The game's music does not grate: every music recipe plays a minute or
// more before it comes round again.
TEST_F(AudioTest, EveryMusicRecipePlaysAMinuteBeforeItRepeats) {
    int music = 0;
    for (const std::string& n : AudioClipLibrary::AvailableNames()) {
        if (n.rfind("music/", 0) != 0) continue;
        ++music;
        auto c = audio->clips().Find(n);
        ASSERT_TRUE(c) << n;
        EXPECT_GE(c->length(), 60.0f) << n;
        EXPECT_LE(c->length(), 120.0f) << n << ": longer costs memory for nothing";
    }
    EXPECT_GE(music, 9);
}

TEST_F(AudioTest, ChannelsPlayForTheClipLengthAtTheirPitch) {
    ASSERT_TRUE(audio->isNullDevice());
    int ch = audio->ClaimChannel();
    ASSERT_GE(ch, 0);
    audio->Play(ch, Tone(1.0f), 1, 2);  // one second of clip at twice the speed
    EXPECT_TRUE(audio->IsPlaying(ch));
    Frames(24);  // 0.4 s
    EXPECT_TRUE(audio->IsPlaying(ch));
    EXPECT_NEAR(audio->channel(ch)->position, 0.8, 0.05);
    Frames(8);
    EXPECT_FALSE(audio->IsPlaying(ch));

    struct Case {
        float asked, used;
    };
    for (Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{10, AudioSystem::kMaxPitch}, Case{0, AudioSystem::kMinPitch},
                   Case{-2, AudioSystem::kMinPitch}}) {
        audio->Play(ch, Tone(1.0f), 1, c.asked);
        EXPECT_FLOAT_EQ(audio->channel(ch)->pitch, c.used) << c.asked;
    }

    // Pausing holds the place; a pitch change mid-play keeps it too.
    audio->Play(ch, Tone(1.0f), 1, 1);
    Frames(12);
    audio->Pause(ch);
    double at = audio->channel(ch)->position;
    Frames(30);
    EXPECT_FALSE(audio->IsPlaying(ch));
    audio->Resume(ch);
    audio->SetPitch(ch, 0.5f);
    Frames(12);
    EXPECT_NEAR(audio->channel(ch)->position, at + 0.1, 0.03);
}

// Nothing is heard headless, so music is never made there; it still plays
// for its length and loops.
TEST_F(AudioTest, TheNullDeviceNeverMakesMusic) {
    auto track = PlanClip(R"({"sequence": {"bpm": 120, "tracks": [{"notes": "C4 E4 G4 - C5 - - ."}]}})", "track", 1000);
    ASSERT_TRUE(track);
    auto clip = std::make_shared<const AudioClip>(std::move(*track));
    audio->PlayMusic(clip);
    Frames(150);  // 2.5 s of a 2 s track
    EXPECT_TRUE(audio->IsPlaying(audio->musicChannel()));
    EXPECT_NEAR(audio->channel(audio->musicChannel())->position, 0.5, 0.05);
    EXPECT_FALSE(clip->ready());
}

TEST_F(AudioTest, ChannelsAreAFixedSetClaimedOnce) {
    LogCapture log;
    std::vector<int> got;
    for (int ch; (ch = audio->ClaimChannel()) >= 0;) got.push_back(ch);
    EXPECT_EQ(int(got.size()), audio->channelCount() - 1);  // the last carries the music
    EXPECT_EQ(std::count(got.begin(), got.end(), audio->musicChannel()), 0);
    EXPECT_EQ(audio->ClaimChannel(), -1);
    EXPECT_EQ(log.Count("channels are taken"), 1);
    audio->ReleaseChannel(got[3]);
    EXPECT_EQ(audio->ClaimChannel(), got[3]);
}

TEST_F(AudioTest, MixerVolumesAreDecibels) {
    int ch = audio->ClaimChannel();
    audio->Play(ch, Tone(5.0f), 0.5f, 1, "Effects");
    EXPECT_FLOAT_EQ(audio->EffectiveVolume(ch), 0.5f);
    ASSERT_TRUE(audio->SetFloat("Effects", "VOLUME", -6.0206f));
    EXPECT_NEAR(audio->GroupGain("Effects"), 0.5f, 1e-4f);
    EXPECT_NEAR(audio->EffectiveVolume(ch), 0.25f, 1e-4f);
    audio->SetFloat("Master", "VOLUME", -20);  // groups multiply up to the master
    EXPECT_NEAR(audio->EffectiveVolume(ch), 0.025f, 1e-4f);
    EXPECT_NEAR(audio->GroupGain("UI"), 0.1f, 1e-4f);
    audio->SetFloat("Effects", "VOLUME", -80);
    EXPECT_FLOAT_EQ(audio->EffectiveVolume(ch), 0);
    audio->SetFloat("Effects", "VOLUME", -500);
    float db = 0;
    ASSERT_TRUE(audio->GetFloat("Effects", "VOLUME", db));
    EXPECT_FLOAT_EQ(db, -80);
    EXPECT_FALSE(audio->SetFloat("Nope", "VOLUME", 0));
    EXPECT_FALSE(audio->SetFloat("Effects", "PITCH", 0));
    EXPECT_FALSE(audio->SetFloat("Effects", "VOLUME", NAN));
}

// A broken mixer file is named in the log; sound goes on with the usual groups.
TEST_F(AudioTest, ABrokenMixerFileIsNamedAndTheUsualGroupsStay) {
    struct Case {
        const char* json;
        const char* why;
    } cases[] = {
        {R"({"channels": 48, "groups": [)", "can't be read"},
        {"[1, 2]", "not an object"},
        {R"({"channels": "many"})", "\"channels\""},
        {R"({"groups": {"name": "Music"}})", "\"groups\""},
        {R"({"groups": [{"parent": "Master"}]})", "group 0"},
    };
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "audio");
    const std::string file = (content.path() / "audio" / "mixer.json").string();
    for (const Case& c : cases) {
        {
            std::ofstream(file, std::ios::trunc) << c.json;
        }
        Resources::ClearSearchPaths();
        Resources::AddSearchPath(content.str());
        LogCapture log;
        AudioSystem mixer(world);
        EXPECT_EQ(log.Count(LogLevel::Error, file), 1) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Error, c.why), 1) << c.json;
        float db = 1;
        EXPECT_TRUE(mixer.GetFloat("Music", "VOLUME", db)) << c.json;
        EXPECT_EQ(mixer.channelCount(), 48) << c.json;
    }
    BuildPaths::UseDefaultResourcePaths();
}

TEST_F(AudioTest, RingsUseTheirChannelsInTurn) {
    GameObject* owner = world.CreateGameObject("sfx");
    ChannelRing ring;
    ring.Build(*owner, 5, "Effects", false);
    ASSERT_EQ(ring.size(), 5);
    std::vector<AudioSource*> used;
    for (int i = 0; i < 6; ++i) {
        AudioSource* s = ring.Next();
        s->clip = Tone(2.0f, i == 5 ? "sixth" : "tone");
        s->Play();
        used.push_back(s);
    }
    EXPECT_EQ(used[5], used[0]);  // the sixth cuts off the first
    EXPECT_EQ(audio->channel(used[0]->channel())->clip->name, "sixth");
    EXPECT_EQ(ring.index(), 1);
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(used[size_t(i)]->isPlaying());
    ring.StopAll();
    EXPECT_FALSE(used[1]->isPlaying());
}

// A ring made from a model source: every channel is a copy of it, on a
// channel of its own.
TEST_F(AudioTest, RingsCanBeCopiesOfAModelSource) {
    GameObject* owner = world.CreateGameObject("sfx");
    auto* model = world.CreateGameObject("OneShot3D", owner)->AddComponent<AudioSource>();
    model->mixerGroup = "UI";
    model->spatial = true;
    model->minDistance = 3;
    ChannelRing ring;
    ring.Build(*owner, 3, *model);
    ASSERT_EQ(ring.size(), 3);
    std::vector<int> channels{model->channel()};
    for (int i = 0; i < 3; ++i) {
        AudioSource* s = ring.at(i);
        EXPECT_EQ(s->transform().parent(), &owner->transform());
        EXPECT_EQ(s->mixerGroup, "UI");
        EXPECT_TRUE(s->spatial);
        EXPECT_FLOAT_EQ(s->minDistance, 3);
        channels.push_back(s->channel());
    }
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end());
    EXPECT_GE(channels.front(), 0);
}

TEST_F(AudioTest, PositionalSourcesFadeWithDistance) {
    struct Case {
        float d, gain;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0.5f}, Case{4, 0.25f}, Case{60, 0}, Case{100, 0}})
        EXPECT_FLOAT_EQ(AudioSource::Attenuation(c.d, 1, 60), c.gain) << c.d;

    world.CreateGameObject("ears")->AddComponent<AudioListener>();
    GameObject* go = world.CreateGameObject("bee");
    go->transform().SetPosition({4, 0, 0});
    auto* src = go->AddComponent<AudioSource>();
    src->spatial = true;
    src->clip = Tone(5.0f);
    src->Play();
    EXPECT_NEAR(audio->EffectiveVolume(src->channel()), 0.25f, 1e-4f);
    EXPECT_GT(audio->channel(src->channel())->pan, 0);  // on the right
    go->transform().SetPosition({-1, 0, 0});
    Frames(1);
    EXPECT_NEAR(audio->EffectiveVolume(src->channel()), 1, 1e-4f);
    src->volume = 0.3f;
    Frames(1);
    EXPECT_NEAR(audio->EffectiveVolume(src->channel()), 0.3f, 1e-4f);
    int ch = src->channel();
    world.Destroy(go);
    Frames(1);
    EXPECT_FALSE(audio->IsPlaying(ch));
}

TEST_F(AudioTest, MusicFadesInAndOutAndKeepsPlayingTheSameTrack) {
    auto track = Tone(3.0f, "track");
    audio->PlayMusic(track, 1.0f);
    int m = audio->musicChannel();
    EXPECT_FLOAT_EQ(audio->EffectiveVolume(m), 0);
    Frames(30);
    EXPECT_NEAR(audio->EffectiveVolume(m), 0.5f, 0.03f);
    audio->PlayMusic(track, 1.0f);  // already playing: no restart
    EXPECT_GT(audio->channel(m)->position, 0.4);
    Frames(60);
    EXPECT_FLOAT_EQ(audio->EffectiveVolume(m), 1);
    Frames(120);  // past the clip's length: music loops
    EXPECT_TRUE(audio->IsPlaying(m));
    audio->StopMusic(0.5f);
    Frames(15);
    EXPECT_TRUE(audio->IsPlaying(m));
    Frames(20);
    EXPECT_FALSE(audio->IsPlaying(m));
    EXPECT_EQ(audio->currentMusic(), nullptr);
}

}  // namespace

namespace {

// SDL's dummy driver (set for every test) stands in for a sound card: the
// mixer really plays the resampled samples.
TEST_F(AudioTest, TheMixerPathPlaysPitchesAndStops) {
    World w(7);
    WorldScope scope(w);
    AudioSystem& real = w.Singleton<AudioSystem>();
    if (!real.Open(false)) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_FALSE(real.isNullDevice());
    int ch = real.ClaimChannel();
    real.Play(ch, Tone(2.0f), 0.8f, 1.5f, "UI", true);
    EXPECT_TRUE(real.IsPlaying(ch));
    w.RunFrames(3);
    real.SetPitch(ch, 0.7f);  // remade from where it was
    real.SetVolume(ch, 0.2f);
    w.RunFrames(3);
    EXPECT_TRUE(real.IsPlaying(ch));
    EXPECT_FLOAT_EQ(real.channel(ch)->pitch, 0.7f);
    real.Stop(ch);
    EXPECT_FALSE(real.IsPlaying(ch));
    real.PlayMusic(Tone(1.0f, "m"), 0.2f);
    w.RunFrames(2);
    EXPECT_NE(real.currentMusic(), nullptr);

    // A track still being made plays from its top once it is made.
    auto planned = PlanClip(R"({"sequence": {"bpm": 120, "tracks": [{"notes": "C4 E4 G4 -"}]}})", "late", 44100);
    ASSERT_TRUE(planned);
    auto late = std::make_shared<const AudioClip>(std::move(*planned));
    real.PlayMusic(late);
    EXPECT_EQ(real.currentMusic(), late.get());
    late->Samples();  // made by the worker or here, whichever comes first
    w.RunFrames(1);
    EXPECT_NEAR(real.channel(real.musicChannel())->position, 0, 1e-9) << "it starts from its top";
    w.RunFrames(6);
    EXPECT_GT(real.channel(real.musicChannel())->position, 0.05);
    EXPECT_TRUE(real.IsPlaying(real.musicChannel()));
}

}  // namespace
