/*
 * Checks HBTest::IsEnable once, in Awake, and calls Pop on the shared test window as soon as the
 * pointer goes down, doing nothing without a window.
 */
#include "ui/MoblieTestButton.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "frame/services/HBTest.h"
#include "ui/RuntimeTestWindow.h"

namespace game {
namespace {
const auto fields = engine::ComponentFields<MoblieTestButton>("MoblieTestButton");
}  // namespace

void MoblieTestButton::Awake() {
    if (!HBTest::IsEnable) gameObject().SetActive(false);
}

void MoblieTestButton::OnPointerDown(engine::PointerEventData&) {
    if (RuntimeTestWindow* window = RuntimeTestWindow::SharedInstance()) window->Pop();
}

}  // namespace game
