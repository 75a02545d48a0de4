/*
 * Holds the place and picture name of each manual control button and finds the button under a
 * point.
 */
#include "ui/manual/manual_buttons.h"

namespace ruvize::manual {

// The position in this table is the button's number in the Button enum, so the two must keep the
// same order. An entry left out would still compile and leave a null picture name at the end.
const std::array<ButtonPlace, kButtonCount> kButtons = {{
    {"XP_bitmap", 46, 54},        {"XM_bitmap", 166, 54},        {"YP_bitmap", 46, 99},
    {"YM_bitmap", 166, 9},        {"ZM_bitmap", 106, 99},        {"ZP_bitmap", 106, 9},
    {"Home_bitmap", 106, 54},     {"Inch_bitmap", 250, 157},     {"MM_bitmap", 320, 157},
    {"Tool01_bitmap", 16, 266},   {"ToolLast_bitmap", 71, 266},  {"ToolNext_bitmap", 126, 266},
    {"SM_bitmap", 345, 99},       {"SS_bitmap", 345, 54},        {"SP_bitmap", 345, 9},
    {"RapidR_bitmap", 46, 157},   {"Feedx4_bitmap", 106, 157},   {"FeedR_bitmap", 166, 157},
    {"Exit_bitmap", 205, 320},    {"ArmIn_bitmap", 181, 266},    {"ArmOut_bitmap", 236, 266},
    {"RelGrab_bitmap", 291, 266}, {"SetEmpty_bitmap", 346, 266}, {"TC01_bitmap", 16, 216},
    {"TC02_bitmap", 71, 216},     {"TC03_bitmap", 126, 216},     {"TC04_bitmap", 181, 216},
    {"TC05_bitmap", 236, 216},    {"TC06_bitmap", 291, 216},     {"TC07_bitmap", 346, 216},
    {"TC08_bitmap", 401, 216},
}};

int hitButton(int x, int y, bool automaticChanger)
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (turretOnly(i) && !automaticChanger)
            continue;
        // With both edges included, a button at left 46 answers to x from 46 to 96.
        const ButtonPlace &b = kButtons[i];
        if (x >= b.left && x <= b.left + kPictureWidth && y >= b.top && y <= b.top + kPictureHeight)
            return i;
    }
    return -1;
}

} // namespace ruvize::manual
