/*
 * Checks that Round sends exact halves to the even neighbour, and that ToPicture and DisplaySize
 * scale by a percent with that rounding.
 */
#include "picture/picture.h"

#include <gtest/gtest.h>

using namespace pf;

TEST(Round, HalvesToEvenAndDivideFirst)
{
    struct Case { double v; int want; };
    for (Case c : {Case{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-3.5, -4}})
        EXPECT_EQ(Round(c.v), c.want) << c.v;
    // Divide first, then scale: 3 / 80 * 100 = 3.75 -> 4; 10 / 125 * 100 = 8.000000000000002 -> 8.
    EXPECT_EQ(ToPicture(3, 80), 4);
    EXPECT_EQ(ToPicture(10, 125), 8);
    EXPECT_EQ(ToPicture(5, 200), 2);   // 2.5 -> 2
    EXPECT_EQ(ToPicture(7, 200), 4);   // 3.5 -> 4
    // At 80 percent, 605 gives exactly 484 and 469 gives 375.2, which rounds down to 375.
    EXPECT_EQ(DisplaySize(QSize(605, 469), 80), QSize(484, 375));
    EXPECT_EQ(DisplaySize(QSize(605, 469), 125), QSize(756, 586));
}
