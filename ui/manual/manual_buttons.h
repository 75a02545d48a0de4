#pragma once

#include <array>

namespace ruvize {

// The picture buttons of the manual control window, in index order.
namespace manual {

enum Button : int {
    kXPlus = 0,
    kXMinus = 1,
    kYPlus = 2,
    kYMinus = 3,
    kZMinus = 4,
    kZPlus = 5,
    kHome = 6,
    kInch = 7,
    kMillimetre = 8,
    kTurretFirst = 9,
    kTurretPrevious = 10,
    kTurretNext = 11,
    kSpindleMinus = 12,
    kSpindleStop = 13,
    kSpindlePlus = 14,
    kRapid = 15,
    kFeedTimesFour = 16,
    kFeed = 17,
    kExit = 18,
    kArmIn = 19,
    kArmOut = 20,
    kReleaseGrab = 21,
    kSetEmpty = 22,
    kFirstTool = 23,
    kLastTool = 30,
    kButtonCount = 31,
};

struct ButtonPlace {
    const char *picture; // the resource name of its picture
    int left;
    int top;
};

inline constexpr int kPictureWidth = 50;
inline constexpr int kPictureHeight = 35;

extern const std::array<ButtonPlace, kButtonCount> kButtons;

// Buttons that exist only with an automatic tool changer.
inline bool turretOnly(int button)
{
    return button >= kTurretFirst && button <= kTurretNext;
}

// The first button whose rectangle (edges included) holds the point; -1 none.
int hitButton(int x, int y, bool automaticChanger);

} // namespace manual
} // namespace ruvize
