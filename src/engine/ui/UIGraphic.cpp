/*
 * Ties a graphic to its element and the objects above it, ensuring the RectTransform on waking and
 * again at each access.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace engine {

RectTransform& UIGraphic::rectTransform() const { return RectTransform::Ensure(gameObject()); }

UICanvas* UIGraphic::canvas() const { return UICanvas::Of(transform()); }

void UIGraphic::Awake() { RectTransform::Ensure(gameObject()); }

bool UIGraphic::InsideMasks(Vector2 p) const { return RectMask::InsideAll(transform(), p); }

// The masks are checked only for points inside the rectangle.
bool UIGraphic::HitTest(Vector2 p) { return rectTransform().ContainsScreenPoint(p) && InsideMasks(p); }

}  // namespace engine
