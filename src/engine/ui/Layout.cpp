#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 AnchorFraction(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

TextAnchor FlipHorizontal(TextAnchor a) {
    int i = int(a);
    return TextAnchor((i / 3) * 3 + (2 - i % 3));
}

namespace LayoutUtility {
float GetMinSize(const RectTransform&, int) { return 0; }
float GetPreferredSize(const RectTransform&, int) { return 0; }
float GetFlexibleSize(const RectTransform&, int) { return 0; }
bool IgnoresLayout(const RectTransform&) { return false; }
}  // namespace LayoutUtility

std::vector<RectTransform*> LayoutGroup::RectChildren() const { return {}; }

float LayoutGroup::StartOffset(int, float) const { return 0; }

void LayoutGroup::SetChildAlongAxis(RectTransform&, int, float, float) {}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int, bool) {}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int, bool) {}

void GridLayoutGroup::CalculateLayoutInput(int) {}

Vector2Int GridLayoutGroup::CellCount(int) const { return {}; }

void GridLayoutGroup::SetCells(int) {}

void ContentSizeFitter::Fit(int) {}

}  // namespace engine
