/*
 * Routes the sequence message "TimeScale" to the component, which hands the float to the engine
 * unchanged. It also registers the fields of PostControl, among them its text "post".
 */
#include "frame/services/ChangeTimeScale.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Time.h"
#include "engine/sequence/Messages.h"
#include "frame/services/PostControl.h"

namespace game {
namespace {

const engine::MessageRegistration<ChangeTimeScale> timeScaleMessage("TimeScale", &ChangeTimeScale::TimeScale);
const auto changeTimeScaleFields = engine::ComponentFields<ChangeTimeScale>("ChangeTimeScale");
const auto postControlFields = engine::ComponentFields<PostControl>("PostControl").Text("post", &PostControl::post);

}  // namespace

void ChangeTimeScale::TimeScale(float value) { engine::Time::SetTimeScale(value); }

}  // namespace game
