// Layout groups: where they put their children, as one table. The group is
// a 300 by 100 box at the canvas's top left, so screen points are the
// group's own, from its top left corner.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiSupport.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"

using namespace engine;
using ui_support::NearRect;

namespace {

enum class Kind { Horizontal, Vertical, Grid };

// One row of the table. setup runs once the children exist and before the frame that lays them
// out, so it can change the group and the children alike.
struct LayoutCase {
    const char* what;
    Kind kind;
    int children;
    std::function<void(LayoutGroup&, std::vector<RectTransform*>&)> setup;
    // Children that ignore the layout are left out as well. A height of 0 means that the height is
    // not checked.
    std::vector<Rect> expected;  // of the active children, in order
};

// The cast is unchecked, so this is for the Horizontal and Vertical kinds only; a grid group
// passed here would be undefined behaviour.
HorizontalOrVerticalLayoutGroup& Line(LayoutGroup& g) { return static_cast<HorizontalOrVerticalLayoutGroup&>(g); }
// Children keep their own 50 by 20 size.
void Free(LayoutGroup& g) {
    // With control off the group moves its children but leaves their sizes alone, and with
    // expansion off it gives them no share of the spare room.
    Line(g).childControlWidth = Line(g).childControlHeight = false;
    Line(g).childForceExpandWidth = Line(g).childForceExpandHeight = false;
}
// Finds the child's LayoutElement or adds it on first use, so several calls on one child set
// wishes on the same element.
LayoutElement& Wants(RectTransform& rt) {
    auto* e = rt.gameObject().GetComponent<LayoutElement>();
    return e ? *e : *rt.gameObject().AddComponent<LayoutElement>();
}

const std::vector<LayoutCase>& Cases() {
    // Built once, on the first call. The first padding value insets from the left and the third
    // from the top, so {10, 0, 5, 0} puts the first child at 10,5. Three children are 150 wide,
    // which leaves 150 of the box's 300: centred they start at 75, and at the right they start at
    // 150. Reversed, the first child stands last, at 50.
    static const std::vector<LayoutCase> cases = {
        {"padding", Kind::Horizontal, 3, [](LayoutGroup& g, auto&) { Free(g); g.padding = {10, 0, 5, 0}; },
         {{10, 5, 50, 20}, {60, 5, 50, 20}, {110, 5, 50, 20}}},
        {"spacing", Kind::Horizontal, 3,
         [](LayoutGroup& g, auto&) { Free(g); g.padding = {10, 0, 5, 0}; Line(g).spacing = 8; },
         {{10, 5, 50, 20}, {68, 5, 50, 20}, {126, 5, 50, 20}}},
        {"middle centre", Kind::Horizontal, 3,
         [](LayoutGroup& g, auto&) { Free(g); g.childAlignment = TextAnchor::MiddleCenter; },
         {{75, 40, 50, 20}, {125, 40, 50, 20}, {175, 40, 50, 20}}},
        {"lower right", Kind::Horizontal, 3,
         [](LayoutGroup& g, auto&) { Free(g); g.childAlignment = TextAnchor::LowerRight; },
         {{150, 80, 50, 20}, {200, 80, 50, 20}, {250, 80, 50, 20}}},
        {"reversed", Kind::Horizontal, 2, [](LayoutGroup& g, auto&) { Free(g); Line(g).reverseArrangement = true; },
         {{50, 0, 50, 20}, {0, 0, 50, 20}}},
        {"minimum width", Kind::Horizontal, 3,
         [](LayoutGroup& g, std::vector<RectTransform*>& c) {
             // Control of the sizes stays on, unlike in Free, so the children take the sizes they
             // wish for and not their own 50 by 20.
             Line(g).childForceExpandWidth = Line(g).childForceExpandHeight = false;
             for (RectTransform* rt : c) Wants(*rt).preferredWidthValue = 40, Wants(*rt).preferredHeightValue = 20;
             // The minimum beats the preferred 40, which pushes the third child to 40 + 80 = 120.
             Wants(*c[1]).minWidthValue = 80;
         },
         {{0, 0, 40, 20}, {40, 0, 80, 20}, {120, 0, 40, 20}}},
        {"expanding", Kind::Horizontal, 3,
         [](LayoutGroup& g, std::vector<RectTransform*>& c) {
             // Three wishes of 40 use 120 of the 300. Forced expansion in width stays on and
             // shares the other 180 equally, 60 each, so each child is 100 wide.
             for (RectTransform* rt : c) Wants(*rt).preferredWidthValue = 40;
             Line(g).childForceExpandHeight = false;
         },
         {{0, 0, 100, 0}, {100, 0, 100, 0}, {200, 0, 100, 0}}},
        {"flexible share", Kind::Horizontal, 2,
         [](LayoutGroup& g, std::vector<RectTransform*>& c) {
             Line(g).childForceExpandWidth = false;
             // Only the second child has a preferred width, 30, so 270 is spare. It is shared one
             // to two: 90 for the first, and 30 + 180 = 210 for the second. The height is still
             // force expanded, hence the full 100.
             Wants(*c[0]).flexibleWidthValue = 1;
             Wants(*c[1]).flexibleWidthValue = 2;
             Wants(*c[1]).preferredWidthValue = 30;
         },
         {{0, 0, 90, 100}, {90, 0, 210, 100}}},
        {"inactive child", Kind::Horizontal, 3,
         [](LayoutGroup& g, std::vector<RectTransform*>& c) {
             Free(g);
             g.padding = {10, 0, 5, 0};
             // The inactive child leaves no gap: the third one moves up to 60, where the second
             // would have been.
             c[1]->gameObject().SetActive(false);
         },
         {{10, 5, 50, 20}, {60, 5, 50, 20}}},
        {"ignoring layout", Kind::Horizontal, 3,
         [](LayoutGroup& g, std::vector<RectTransform*>& c) { Free(g); Wants(*c[0]).ignoreLayout = true; },
         {{0, 0, 50, 20}, {50, 0, 50, 20}}},  // the second and third; the first keeps its place
        {"column", Kind::Vertical, 3,
         [](LayoutGroup& g, auto&) { Free(g); g.padding = {4, 0, 6, 0}; Line(g).spacing = 2; },
         {{4, 6, 50, 20}, {4, 28, 50, 20}, {4, 50, 50, 20}}},
        {"column centred across", Kind::Vertical, 2,
         [](LayoutGroup& g, auto&) { Free(g); g.childAlignment = TextAnchor::UpperCenter; },
         {{125, 0, 50, 20}, {125, 20, 50, 20}}},
        {"grid of two columns", Kind::Grid, 5,
         [](LayoutGroup& g, auto&) {
             auto& grid = static_cast<GridLayoutGroup&>(g);
             grid.padding = {10, 10, 10, 10};
             grid.cellSize = {40, 20};
             grid.spacing = {5, 5};
             grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             // A column starts every 40 + 5 = 45 and a row every 20 + 5 = 25, so the fifth child
             // stands alone in the third row at 10 + 50 = 60.
             grid.constraintCount = 2;
         },
         {{10, 10, 40, 20}, {55, 10, 40, 20}, {10, 35, 40, 20}, {55, 35, 40, 20}, {10, 60, 40, 20}}},
        {"grid from the upper right, by columns", Kind::Grid, 3,
         [](LayoutGroup& g, auto&) {
             auto& grid = static_cast<GridLayoutGroup&>(g);
             grid.cellSize = {40, 20};
             // The corner sets the order of the cells inside their block, not where the block
             // stands. Two rows and three children make a block 80 wide at the box's left; the
             // first column fills its right half, from 40, and the third child starts the next
             // column at 0.
             grid.startCorner = GridLayoutGroup::Corner::UpperRight;
             grid.startAxis = GridLayoutGroup::Axis::Vertical;
             grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
             grid.constraintCount = 2;
         },
         {{40, 0, 40, 20}, {40, 20, 40, 20}, {0, 0, 40, 20}}},
        {"flexible grid fills the width", Kind::Grid, 8,
         [](LayoutGroup& g, auto&) {
             auto& grid = static_cast<GridLayoutGroup&>(g);
             grid.cellSize = {100, 30};
             // Three cells of 100 fill the width. The alignment applies to the block of cells,
             // which has no spare width, so the two in the last row stay at the left and are not
             // centred.
             grid.childAlignment = TextAnchor::UpperCenter;
         },
         {{0, 0, 100, 30}, {100, 0, 100, 30}, {200, 0, 100, 30}, {0, 30, 100, 30}, {100, 30, 100, 30},
          {200, 30, 100, 30}, {0, 60, 100, 30}, {100, 60, 100, 30}}},
    };
    return cases;
}

class LayoutTest : public ui_support::UITest {};

TEST_F(LayoutTest, GroupsPlaceTheirChildren) {
    for (const LayoutCase& c : Cases()) {
        RectTransform* box = Box(c.what, 0, 0, 300, 100);
        LayoutGroup* g = nullptr;
        if (c.kind == Kind::Horizontal) g = box->gameObject().AddComponent<HorizontalLayoutGroup>();
        else if (c.kind == Kind::Vertical) g = box->gameObject().AddComponent<VerticalLayoutGroup>();
        else g = box->gameObject().AddComponent<GridLayoutGroup>();
        std::vector<RectTransform*> children;
        // Each child starts at the same place, so any offset between them comes from the group.
        for (int i = 0; i < c.children; ++i) children.push_back(Box("Child", 0, 0, 50, 20, &box->gameObject()));
        c.setup(*g, children);
        Frames(1);
        std::vector<RectTransform*> placed;
        for (RectTransform* rt : children)
            if (rt->gameObject().activeInHierarchy() && !LayoutUtility::IgnoresLayout(*rt)) placed.push_back(rt);
        // Guards the indexing of expected below. A failure ends the whole test, so the cases after
        // it do not run.
        ASSERT_EQ(placed.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < placed.size(); ++i) {
            Rect got = placed[i]->screenRect(), want = c.expected[i];
            if (want.height == 0) want.height = got.height;  // not the case's concern
            EXPECT_TRUE(NearRect(got, want, 0.01f)) << c.what << " child " << i << ": got " << got.x << "," << got.y
                                                     << " " << got.width << "x" << got.height;
        }
        // The next case puts its box at the same place, so this one is switched off first.
        box->gameObject().SetActive(false);
    }
}

TEST_F(LayoutTest, AFitterSizesAGroupToItsChildrenAndLayoutRunsOnRequest) {
    RectTransform* box = Box("Column", 0, 0, 10, 10);
    auto* col = box->gameObject().AddComponent<VerticalLayoutGroup>();
    col->padding = {5, 5, 5, 5};
    col->spacing = 4;
    col->childControlWidth = col->childControlHeight = false;
    col->childForceExpandWidth = col->childForceExpandHeight = false;
    auto* fit = box->gameObject().AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Box("A", 0, 0, 60, 20, &box->gameObject());
    RectTransform* b = Box("B", 0, 0, 40, 30, &box->gameObject());
    // Lays out at once, without a frame, so the sizes can be read on the next lines.
    UICanvas::ForceUpdateCanvases(world);
    // The widest child, 60, plus 5 on each side. The height is 20 + 4 + 30 and the two insets, 64.
    EXPECT_FLOAT_EQ(box->width(), 70);
    EXPECT_FLOAT_EQ(box->height(), 64);
    // B starts below the top inset, A and the spacing: 5 + 20 + 4 = 29.
    EXPECT_TRUE(NearRect(b->screenRect(), {5, 29, 40, 30}));
    // A child switched off gives its place back on the next frame.
    b->gameObject().SetActive(false);
    Frames(1);
    // B's spacing goes with it: 5 + 20 + 5 = 30.
    EXPECT_FLOAT_EQ(box->height(), 30);
}

// Groups inside groups, with a plain element between the outer column and
// the canvas: each row's wishes are known before the column reads them, and
// the column sizes the rows before they place their own children, all in
// one pass.
TEST_F(LayoutTest, NestedGroupsSettleInOnePass) {
    RectTransform* holder = Box("Holder", 10, 10, 500, 500);
    RectTransform* box = Box("Column", 0, 0, 10, 10, &holder->gameObject());
    auto* col = box->gameObject().AddComponent<VerticalLayoutGroup>();
    // Control of the children's sizes stays on here, so the column sets the size of its rows,
    // while the rows below leave their cells' sizes alone.
    col->childForceExpandWidth = col->childForceExpandHeight = false;
    auto* fit = box->gameObject().AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto row = [&](const char* name, std::vector<Vector2> sizes) {
        // Starts at 1 by 1, so a row's right size can only come from the layout pass.
        RectTransform* r = Box(name, 0, 0, 1, 1, &box->gameObject());
        auto* h = r->gameObject().AddComponent<HorizontalLayoutGroup>();
        h->childControlWidth = h->childControlHeight = false;
        h->childForceExpandWidth = h->childForceExpandHeight = false;
        std::vector<RectTransform*> cells;
        for (Vector2 s : sizes) cells.push_back(Box("Cell", 0, 0, s.x, s.y, &r->gameObject()));
        return cells;
    };
    std::vector<RectTransform*> a = row("A", {{30, 10}, {20, 15}});
    std::vector<RectTransform*> b = row("B", {{70, 5}});
    UICanvas::ForceUpdateCanvases(world);
    // Row A wishes for 50 by 15 and row B for 70 by 5. The column takes the wider width and the
    // sum of the heights, at the holder's 10,10.
    EXPECT_TRUE(NearRect(box->screenRect(), {10, 10, 70, 20}));
    EXPECT_TRUE(NearRect(a[1]->screenRect(), {40, 10, 20, 15}));
    // Below row A, at 10 + 15 = 25. A column that read A's wish too late would put it elsewhere.
    EXPECT_TRUE(NearRect(b[0]->screenRect(), {10, 25, 70, 5}));
}

}  // namespace
