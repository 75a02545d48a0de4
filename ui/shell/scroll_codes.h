#pragma once

namespace ruvize {

// The codes of a scroll bar event, for the editor's scroll bar and the dialogs' spin bars.
namespace scroll {
inline constexpr int kLineUp = 0;
inline constexpr int kLineDown = 1;
inline constexpr int kPageUp = 2;
inline constexpr int kPageDown = 3;
inline constexpr int kThumbPosition = 4;
inline constexpr int kThumbTrack = 5;
inline constexpr int kTop = 6;
inline constexpr int kBottom = 7;
inline constexpr int kEndScroll = 8;
// Not a user action: only brings the bar up to date with the window.
inline constexpr int kUpdate = 1000;
// The range of the editor's scroll bar.
inline constexpr int kMinimum = 0;
inline constexpr int kMaximum = 1000;
} // namespace scroll

} // namespace ruvize
