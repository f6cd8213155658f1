#include <gtest/gtest.h>

#include "frame/MultiBool.h"

namespace game {
namespace {

TEST(MultiBool, HoldsWhileAnyKeyIsHeld) {
    MultiBool b;
    b.Clear();  // harmless when empty
    EXPECT_FALSE(b);
    b.SetFalse("never");  // releasing a key never held changes nothing
    EXPECT_FALSE(b.Value());

    b.SetTrue("A");
    b.SetTrue("A");  // held once however often
    b.SetTrue("B");
    EXPECT_EQ(b.list, (std::vector<std::string>{"A", "B"}));
    b.SetFalse("A");
    EXPECT_TRUE(b);  // B still holds it
    b.SetFalse("never");
    EXPECT_TRUE(b);
    b.SetFalse("B");
    EXPECT_FALSE(b);

    b.SetTrue("a");  // keys compare by exact text
    b.SetFalse("A");
    EXPECT_TRUE(b);
    b.Clear();
    EXPECT_FALSE(b);
}

}  // namespace
}  // namespace game
