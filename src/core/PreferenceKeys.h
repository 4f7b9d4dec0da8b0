// The registry of the preferences the game keeps, one row per key with what it holds. The preferences
// store is held to it (RegisterScenes hands it over): what is read keeps only these keys, so that a
// damaged or hand-edited file brings no other back and what is written stays small, and setting any
// other key is refused. A new preference gets its row here.
#pragma once

#include <string_view>

#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsForwarder.h"

namespace kg {

inline constexpr std::string_view kPreferenceKeys[] = {
    "show_ps",               // present: the skin progress panel shows once at the next level start
    "platform",              // set to 0 on a win; nothing reads it
    "sound",                 // the settings' SOUND switch, the effects: 0 off, 1 on; missing is on
    "hints",                 // 1 while a new player's first run shows its hints, 0 once that run has ended
    "hint_hero",             // 1 once the tap the HERO hint asks for was made
    "hint_merge",            // the same for MERGE
    "hint_slot",             // the same for SLOT
    kShareStatsPreference,   // the settings' SHARE STATS switch: 1 events are forwarded; missing is off
    kInstallPreferences[0],  // the install id, four 32-bit parts, made when stats are first shared
    kInstallPreferences[1],
    kInstallPreferences[2],
    kInstallPreferences[3],
};

}  // namespace kg
