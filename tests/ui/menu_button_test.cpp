// The menu button's layout and its looks: the window drives the animator's
// parameters, and the looks follow on real time, so they work while paused.

#include <gtest/gtest.h>

#include "engine/animator/Animator.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Runs the shared button template through its looks by setting Animator parameters directly, then
// reads the outcome from the image colour and the transform scale. SetUp's fatal asserts keep the
// test body from running with a null pointer, and the test's steps build on each other's
// parameters.
class MenuButtonLooks : public testing_support::WorldTest {
protected:
    void SetUp() override {
        BuildPaths::UseDefaultResourcePaths();
        const Template* t = world.FindTemplate("UI/Common/MenuButton");
        ASSERT_NE(t, nullptr);
        button = world.Instantiate(*t);
        ASSERT_NE(button, nullptr);
        animator = button->GetComponent<Animator>();
        image = button->GetComponent<UIImage>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(button->GetComponent<Button>(), nullptr);
        // Set before the first frames, so every later change of look has to happen with scaled
        // time stopped.
        Time::SetTimeScale(0);  // a paused game
        Frames(2);
    }
    // Sum of the colour channels without alpha, so a rise of 0.3 averages 0.1 per channel.
    float Brightness() const { return image->color().r + image->color().g + image->color().b; }
    float ScaleX() const { return button->transform().localScale().x; }
    float ScaleY() const { return button->transform().localScale().y; }

    GameObject* button = nullptr;
    Animator* animator = nullptr;
    UIImage* image = nullptr;
};

TEST_F(MenuButtonLooks, HighlightPressAndDisableWhilePaused) {
    ASSERT_TRUE(animator->IsInState("Normal"));
    const float normal = Brightness();
    EXPECT_FLOAT_EQ(ScaleX(), 1);

    animator->SetBool("IsHighlighted", true);
    Frames(12);
    EXPECT_TRUE(animator->IsInState("Highlighted"));
    EXPECT_GT(Brightness(), normal + 0.3f);
    EXPECT_GT(ScaleX(), 1.05f);

    animator->SetTrigger("Pressed");
    Frames(4);  // the squash: wider than high
    EXPECT_TRUE(animator->IsInState("Pressed"));
    EXPECT_GT(ScaleX(), ScaleY() + 0.05f);
    // The trigger is spent but IsHighlighted is still true, so the press ends in Highlighted, not
    // Normal.
    Frames(20);  // short: back to the highlight
    EXPECT_TRUE(animator->IsInState("Highlighted"));

    // IsHighlighted stays true here, so Disabled must win over it and drop the enlarged scale back
    // to 1.
    animator->SetBool("IsDisable", true);
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Disabled"));
    const Color grey = image->color();
    EXPECT_NEAR(grey.r, grey.g, 0.01f);
    EXPECT_NEAR(grey.g, grey.b, 0.01f);
    EXPECT_FLOAT_EQ(ScaleX(), 1);

    // Clearing the bool alone must release the state within two frames.
    animator->SetBool("IsDisable", false);
    Frames(2);
    EXPECT_FALSE(animator->IsInState("Disabled"));
}

}  // namespace
