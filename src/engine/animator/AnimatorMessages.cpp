// Animator methods that other layers reach by message: a selectable's
// animation transition sets its state's trigger this way.

#include "engine/animator/Animator.h"
#include "engine/sequence/Messages.h"

namespace engine {
namespace {

const MessageRegistration<Animator> setTrigger("SetTrigger", &Animator::SetTrigger);

}  // namespace
}  // namespace engine
