// The fields that scene and template files set on the lifetime, variant,
// motion and effect components.

#include "engine/core/ComponentFields.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "frame/effects/Animations.h"
#include "frame/effects/Followers.h"
#include "frame/effects/Lifetime.h"
#include "frame/effects/OneShots.h"
#include "frame/effects/Variants.h"

namespace game {
namespace {

using engine::ComponentFields;

// Each constant does its work by being built at start-up; no other source file can refer to it.
// The quoted text is the name that files use and the member pointer is where the value goes. The
// two are tied only here, so a member can be renamed freely, while a changed string no longer
// matches the files that use it.
const auto delayHideObject = ComponentFields<DelayHideObject>("DelayHideObject")
    .Float("duration", &DelayHideObject::duration);
const auto autoHide = ComponentFields<AutoHide>("AutoHide")
    .Float("duration", &AutoHide::duration)
    .Bool("isUnscaleTime", &AutoHide::isUnscaleTime)
    .Float("particleHideEarly", &AutoHide::particleHideEarly);
const auto autoHideChild = ComponentFields<AutoHideChild>("AutoHideChild")
    .Float("duration", &AutoHideChild::duration)
    .Bool("isUnscaleTime", &AutoHideChild::isUnscaleTime)
    .RefList("hideChilds", &AutoHideChild::hideChilds);
// A chain without fields still passes the class and its name, so the component is declared even
// though files have nothing to set on it.
const auto autoHideParticle = ComponentFields<AutoHideParticle>("AutoHideParticle");
const auto autoFadeOut = ComponentFields<AutoFadeOut>("AutoFadeOut")
    .Float("startFade", &AutoFadeOut::startFade)
    .Float("fadeDuration", &AutoFadeOut::fadeDuration);
const auto autoFlashOut = ComponentFields<AutoFlashOut>("AutoFlashOut")
    .Float("delay", &AutoFlashOut::delay)
    .Float("flashoutDuration", &AutoFlashOut::flashoutDuration)
    .Float("alphaDuration", &AutoFlashOut::alphaDuration)
    .Bool("isOutDestroy", &AutoFlashOut::isOutDestroy);
// Text is given no kind of name, unlike the Name and NameList fields, which say what their strings
// refer to, such as a look or a material.
const auto skeletonAutoHide = ComponentFields<SkeletonAutoHide>("SkeletonAutoHide")
    .Text("animationName", &SkeletonAutoHide::animationName);
// The quoted spelling is what files have to match, letter for letter.
const auto lateDestory = ComponentFields<LateDestory>("LateDestory");
const auto disableParticle = ComponentFields<DisableParticle>("DisableParticle")
    .Template("disableParticle", &DisableParticle::disableParticle);
const auto shaderHide = ComponentFields<ShaderHide>("ShaderHide");

const auto probablyHide = ComponentFields<ProbablyHide>("ProbablyHide")
    .Float("possibility", &ProbablyHide::possibility);
const auto randomActiveChild = ComponentFields<RandomActiveChild>("RandomActiveChild")
    .RefList("rooms", &RandomActiveChild::rooms)
    .List<float>("rates", &RandomActiveChild::rates);
const auto randomSprite = ComponentFields<RandomSprite>("RandomSprite")
    .NameList("spriteList", &RandomSprite::spriteList, "look")
    .Bool("isScaleIn", &RandomSprite::isScaleIn);
const auto randomAnimator = ComponentFields<RandomAnimator>("RandomAnimator");

// Only the offset is authored: rotation and particle are read from the object in Awake, and the
// target arrives through SetTarget.
const auto followTrail = ComponentFields<FollowTrail>("FollowTrail").Vec3("offset", &FollowTrail::offset);
// The member holds the template's name, not the template itself; it is loaded on each enable.
const auto trailParticle = ComponentFields<TrailParticle>("TrailParticle")
    .Template("particle", &TrailParticle::particle);
const auto particleList = ComponentFields<ParticleList>("ParticleList");
// Offset and axes set here last until a SetTarget call passes its own. The start angle is no
// field, since SetTarget draws it at random.
const auto followRotate = ComponentFields<FollowRotate>("FollowRotate")
    .Float("followRate", &FollowRotate::followRate)
    .Vec2("offset", &FollowRotate::offset)
    .Vec2("axialLength", &FollowRotate::axialLength)
    .Float("rotateRate", &FollowRotate::rotateRate);
// The offset is left out because each SetTarget call overwrites it, with zero when none is passed.
const auto followTarget = ComponentFields<FollowTarget>("FollowTarget").Float("maxSpeed", &FollowTarget::maxSpeed);
const auto autoMove = ComponentFields<AutoMove>("AutoMove")
    .Vec3("dir", &AutoMove::dir)
    .Bool("isLocal", &AutoMove::isLocal);
// The scale to hold is measured in Awake, so a value from a file would be overwritten.
const auto lockScale = ComponentFields<LockScale>("LockScale");
const auto flipX = ComponentFields<FlipX>("FlipX");

// The two timers are running state that each enable sets back to 0, so they are not offered to
// files.
const auto shiningControl = ComponentFields<ShiningControl>("ShiningControl")
    .Float("shiningTime", &ShiningControl::shiningTime)
    .Float("fromValue", &ShiningControl::fromValue)
    .Float("toValue", &ShiningControl::toValue)
    .Float("waitingTime", &ShiningControl::waitingTime)
    .Name("mat", [](ShiningControl& s, const std::string& name) {
        // The file gives a name but the member is a pointer, hence a setter in place of a member
        // pointer. A world must be current when the field is applied. The material found is
        // shared, so its pulse shows on its other users too; with no mat set, the component pulses
        // its renderer's own copy.
        s.mat = engine::World::Current()->Singleton<engine::MaterialLibrary>().Find(name);
    }, "material");
const auto materialRun = ComponentFields<MaterialRun>("MaterialRun")
    .Vec2("runRate", &MaterialRun::runRate)
    .Bool("ignoreTimeScale", &MaterialRun::ignoreTimeScale)
    .Float("widthHeightRatio", &MaterialRun::widthHeightRatio);
// Index, timer and the stopped flag are missing on purpose: Replay resets them on every enable.
const auto biboxAnimation = ComponentFields<BiboxAnimation>("BiboxAnimation")
    .Float("duration", &BiboxAnimation::duration)
    .Bool("loop", &BiboxAnimation::loop)
    .Bool("isRandomStart", &BiboxAnimation::isRandomStart)
    .NameList("sprites", &BiboxAnimation::sprites, "look");
// Nothing to author here: the waits come from the durations of the tweens on the same object.
const auto biboxDelay = ComponentFields<BiboxDelay>("BiboxDelay");
// The time is taken from the animator's current clip in Start, so it is not a field.
const auto reduiceAnimator = ComponentFields<ReduiceAnimator>("ReduiceAnimator");

const auto bloodStains = ComponentFields<BloodStains>("BloodStains")
    .Float("time", &BloodStains::time)
    .Template("targetObject", &BloodStains::targetObject)
    .Int("minDrop", &BloodStains::minDrop)
    .Int("maxDrop", &BloodStains::maxDrop)
    .Float("minScale", &BloodStains::minScale)
    .Float("maxScale", &BloodStains::maxScale)
    .Float("minRotation", &BloodStains::minRotation)
    .Float("maxRotation", &BloodStains::maxRotation)
    .Float("radius", &BloodStains::radius);
const auto brid = ComponentFields<Brid>("Brid");
// Start and target are bound as references to objects, unlike Template fields, which name
// something to be loaded.
const auto uvChainLightning = ComponentFields<UVChainLightning>("UVChainLightning")
    .Float("detail", &UVChainLightning::detail)
    .Float("displacement", &UVChainLightning::displacement)
    .Float("coolDownTime", &UVChainLightning::coolDownTime)
    .Ref("start", &UVChainLightning::start)
    .Ref("target", &UVChainLightning::target)
    .Float("yOffset", &UVChainLightning::yOffset);

}  // namespace
}  // namespace game
