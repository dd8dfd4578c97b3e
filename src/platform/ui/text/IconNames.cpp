/*
 * Maps icon names to font codepoints through one compile-time table that lives as long as the
 * program. Lookup is a hand-written lower-bound search over that table, so it depends on the
 * entries staying in ascending byte order of their names. A new entry must go in its sorted place,
 * or the search may step past it and report a name that is present as unknown.
 */
#include "platform/ui/text/IconNames.h"

#include <array>

namespace tw
{

namespace
{
// Sorted by name, for the binary search.
constexpr std::array ICONS = {
    IconNames::Entry{"add", 0xE145},
    IconNames::Entry{"arrow_back", 0xE5C4},
    IconNames::Entry{"arrow_forward", 0xE5C8},
    IconNames::Entry{"camera_alt", 0xE3B0},
    IconNames::Entry{"check", 0xE5CA},
    IconNames::Entry{"chevron_left", 0xE5CB},
    IconNames::Entry{"chevron_right", 0xE5CC},
    IconNames::Entry{"close", 0xE5CD},
    IconNames::Entry{"delete", 0xE872},
    IconNames::Entry{"done", 0xE876},
    IconNames::Entry{"emoji_events", 0xEA23},
    IconNames::Entry{"error", 0xE000},
    IconNames::Entry{"exit_to_app", 0xE879},
    IconNames::Entry{"fast_forward", 0xE01F},
    IconNames::Entry{"fiber_manual_record", 0xE061},
    IconNames::Entry{"flag", 0xE153},
    IconNames::Entry{"fullscreen", 0xE5D0},
    IconNames::Entry{"fullscreen_exit", 0xE5D1},
    IconNames::Entry{"gamepad", 0xE30F},
    IconNames::Entry{"help", 0xE887},
    IconNames::Entry{"help_outline", 0xE8FD},
    IconNames::Entry{"home", 0xE88A},
    IconNames::Entry{"hourglass_empty", 0xE88B},
    IconNames::Entry{"info", 0xE88E},
    IconNames::Entry{"info_outline", 0xE88F},
    IconNames::Entry{"keyboard", 0xE312},
    IconNames::Entry{"language", 0xE894},
    IconNames::Entry{"leaderboard", 0xF20C},
    IconNames::Entry{"lightbulb", 0xE0F0},
    IconNames::Entry{"list", 0xE896},
    IconNames::Entry{"lock", 0xE897},
    IconNames::Entry{"lock_open", 0xE898},
    IconNames::Entry{"menu", 0xE5D2},
    IconNames::Entry{"mic", 0xE029},
    IconNames::Entry{"military_tech", 0xEA3F},
    IconNames::Entry{"mouse", 0xE323},
    IconNames::Entry{"music_note", 0xE405},
    IconNames::Entry{"music_off", 0xE440},
    IconNames::Entry{"pause", 0xE034},
    IconNames::Entry{"person", 0xE7FD},
    IconNames::Entry{"play_arrow", 0xE037},
    IconNames::Entry{"redo", 0xE15A},
    IconNames::Entry{"refresh", 0xE5D5},
    IconNames::Entry{"remove", 0xE15B},
    IconNames::Entry{"replay", 0xE042},
    IconNames::Entry{"restart_alt", 0xF053},
    IconNames::Entry{"settings", 0xE8B8},
    IconNames::Entry{"share", 0xE80D},
    IconNames::Entry{"skip_next", 0xE044},
    IconNames::Entry{"skip_previous", 0xE045},
    IconNames::Entry{"sports_esports", 0xEA28},
    IconNames::Entry{"star", 0xE838},
    IconNames::Entry{"star_border", 0xE83A},
    IconNames::Entry{"star_half", 0xE839},
    IconNames::Entry{"stop", 0xE047},
    IconNames::Entry{"timer", 0xE425},
    IconNames::Entry{"touch_app", 0xE913},
    IconNames::Entry{"translate", 0xE8E2},
    IconNames::Entry{"tune", 0xE429},
    IconNames::Entry{"undo", 0xE166},
    IconNames::Entry{"vibration", 0xE62D},
    IconNames::Entry{"videocam", 0xE04B},
    IconNames::Entry{"videogame_asset", 0xE338},
    IconNames::Entry{"view_in_ar", 0xE9FE},
    IconNames::Entry{"visibility", 0xE8F4},
    IconNames::Entry{"visibility_off", 0xE8F5},
    IconNames::Entry{"volume_down", 0xE04D},
    IconNames::Entry{"volume_mute", 0xE04E},
    IconNames::Entry{"volume_off", 0xE04F},
    IconNames::Entry{"volume_up", 0xE050},
    IconNames::Entry{"warning", 0xE002},
};
} // namespace

// Halves [lo, hi) until it holds nothing, leaving lo at the first entry whose name is not less
// than the one sought. For "pause", mid visits 35, 53, 44, 40, 38 and 37, and lo ends at 38, the
// entry with 0xE034.
char32_t IconNames::Codepoint(std::string_view name)
{
    std::size_t lo = 0, hi = ICONS.size();
    while (lo < hi)
    {
        const std::size_t mid = (lo + hi) / 2;
        if (ICONS[mid].name < name)
        {
            lo = mid + 1;
        }
        else
        {
            // Keeps mid as a candidate, since its name may be the one sought; hi is exclusive, so
            // the range still shrinks.
            hi = mid;
        }
    }
    // The size test must come first: a name sorting after "warning" leaves lo one past the last
    // entry. The equality test then rejects names that merely sort next to an entry, such as
    // "star_b" before "star_border".
    return lo < ICONS.size() && ICONS[lo].name == name ? ICONS[lo].codepoint : 0;
}

std::span<const IconNames::Entry> IconNames::All()
{
    // A view of the static table, not a copy, so it stays valid and lists the entries in name
    // order.
    return ICONS;
}

} // namespace tw
