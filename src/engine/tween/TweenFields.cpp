// The fields that scene and template files set on authored tweens.

#include "engine/core/ComponentFields.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {
namespace {

using K = TweenAnimation::Kind;

// Built during static initialisation, so the table is set up without a call from elsewhere. The
// quoted names are what scene and template files contain: a C++ member can be renamed freely, but
// changing a string breaks the files that use it. Each enum value is matched by its name and not
// its number, so Kind, Ease and LoopType can be reordered, while a new value needs its own pair
// here before a file can name it. A new setting likewise needs a line here, as well as one in the
// copy constructor of TweenAnimation. The tween handle and the pause flag are run-time state and
// stay out.
const auto tween = ComponentFields<TweenAnimation>("TweenAnimation")
    .Enum<K>("kind", &TweenAnimation::kind,
             {{"Move", K::Move}, {"LocalMove", K::LocalMove}, {"Scale", K::Scale}, {"Rotate", K::Rotate},
              {"Fade", K::Fade}, {"Color", K::Color}, {"PunchPosition", K::PunchPosition},
              {"PunchScale", K::PunchScale}, {"PunchRotation", K::PunchRotation},
              {"ShakePosition", K::ShakePosition}, {"ShakeScale", K::ShakeScale},
              {"ShakeRotation", K::ShakeRotation}, {"AnchorPos", K::AnchorPos}, {"Size", K::Size},
              {"PunchAnchorPos", K::PunchAnchorPos}, {"ShakeAnchorPos", K::ShakeAnchorPos}, {"Fill", K::Fill}})
    .Ref("target", &TweenAnimation::target)
    .Float("delay", &TweenAnimation::delay)
    .Float("duration", &TweenAnimation::duration)
    .Enum<Ease>("ease", &TweenAnimation::ease,
                {{"Linear", Ease::Linear},
                 {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
                 {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
                 {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
                 {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
                 {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
                 {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
                 {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
                 {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
                 {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
                 {"InOutElastic", Ease::InOutElastic},
                 {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce}})
    .Int("loops", &TweenAnimation::loops)
    .Enum<LoopType>("loopType", &TweenAnimation::loopType, {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}})
    .Bool("playOnEnable", &TweenAnimation::playOnEnable)
    .Bool("unscaledTime", &TweenAnimation::unscaledTime)
    .Bool("relative", &TweenAnimation::relative)
    .Vec3("endValue", &TweenAnimation::endValue)
    .Float("endAlpha", &TweenAnimation::endAlpha)
    .Color("endColor", &TweenAnimation::endColor)
    .Int("vibrato", &TweenAnimation::vibrato)
    .Float("elasticity", &TweenAnimation::elasticity)
    .Float("randomness", &TweenAnimation::randomness)
    .Bool("fadeOut", &TweenAnimation::fadeOut)
    .Bool("snapping", &TweenAnimation::snapping);

}  // namespace
}  // namespace engine
