// Command numbers, broadcasts and help contexts of the framework. Commands below 256
// can be switched off; from 256 on they are always available.
#pragma once

#include <cstdint>

namespace textui {

using Command = std::uint16_t;
using HelpContext = std::uint16_t;

inline constexpr Command cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4,
                         cmZoom = 5, cmResize = 6, cmNext = 7, cmPrev = 8, cmHelp = 9,
                         cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13, cmDefault = 14,
                         cmCut = 20, cmCopy = 21, cmPaste = 22, cmUndo = 23, cmClear = 24,
                         cmTile = 25, cmCascade = 26;

// Broadcasts the framework sends itself.
inline constexpr Command cmReceivedFocus = 50,      // infoPtr: the view that got the focus
                         cmReleasedFocus = 51,      // infoPtr: the view that lost it
                         cmCommandSetChanged = 52,  // the enabled commands changed
                         cmScrollBarChanged = 53,   // infoPtr: the scroll bar
                         cmScrollBarClicked = 54,   // infoPtr: the scroll bar
                         cmSelectWindowNum = 55,    // infoPtr: the number, as std::intptr_t
                         cmListItemSelected = 56;   // infoPtr: the list viewer

inline constexpr HelpContext hcNoContext = 0, hcDragging = 1;

}  // namespace textui
