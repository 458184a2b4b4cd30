// Private context parts: one per type and context, made on first use, kept until the context goes.
#include <gtest/gtest.h>

#include "core/context.h"

namespace {

struct CountPart : zel::ContextPart {
    int value = 0;
    int initials = 0;
    void OnInitial() override { ++initials; }
};
struct OtherPart : zel::ContextPart {
    int value = 0;
};

TEST(ContextParts, OnePartPerTypeAndContextWhateverTheOrderOfFirstUse) {
    GlVar a = zel::CreateContext();
    GlVar b = zel::CreateContext();
    // b makes its parts in the other order than a.
    zel::Part<CountPart>(a).value = 1;
    zel::Part<OtherPart>(a).value = 2;
    zel::Part<OtherPart>(b).value = 20;
    zel::Part<CountPart>(b).value = 10;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(zel::Part<CountPart>(a).value, 1);
        EXPECT_EQ(zel::Part<OtherPart>(a).value, 2);
        EXPECT_EQ(zel::Part<CountPart>(b).value, 10);
        EXPECT_EQ(zel::Part<OtherPart>(b).value, 20);
        EXPECT_EQ(zel::Part<CountPart>(a).ctx, a);
        EXPECT_EQ(zel::Part<OtherPart>(b).ctx, b);
    }
    EXPECT_NE(&zel::Part<CountPart>(a), &zel::Part<CountPart>(b));

    CountPart* before = &zel::Part<CountPart>(a);
    zel::InitialContext(a);
    EXPECT_EQ(&zel::Part<CountPart>(a), before);
    EXPECT_EQ(zel::Part<CountPart>(a).initials, 1);
    EXPECT_EQ(zel::Part<CountPart>(b).initials, 0);
    zel::DeleteContext(a);
    zel::DeleteContext(b);
}

TEST(ContextParts, NewContextStartsWithFreshParts) {
    // A new context may reuse the address of a deleted one; its parts must not carry over.
    for (int k = 0; k < 3; ++k) {
        GlVar c = zel::CreateContext();
        EXPECT_EQ(zel::Part<CountPart>(c).value, 0);
        EXPECT_EQ(zel::Part<CountPart>(c).ctx, c);
        zel::Part<CountPart>(c).value = 7;
        zel::DeleteContext(c);
    }
}

}  // namespace
