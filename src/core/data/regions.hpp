// Regions by their two-letter abbreviation: the first five states, the ten Canadian
// provinces, then the rest. A plain code prints the first line of that area-code
// entry; own() is a text of the region's own.
//
// The texts and abbreviations are a historical snapshot and are kept exactly as
// written: "HA" for Hawaii, "VI" for Virginia, the 13 trailing blanks of "ND".
#pragma once

#include <array>
#include <string_view>

#include "rows.hpp"

namespace orvalen::data {

// Nova Scotia and Prince Edward Island print the same text; it is held once.
inline constexpr std::string_view kNovaScotiaAndPrinceEdwardIsland =
    "902 - Nova Scotia and Prince Edward Island";

inline constexpr auto kRegions = std::to_array<RegionRow>({
    {"AK", {"907"}},
    {"AL", {"205"}},
    {"AR", {"501"}},
    {"AZ", {"602"}},
    {"CA",
     {"209", "213", "310", "408", "415", "510", "619", "707", "714", "805", "818", "909", "916"}},
    {"AB", {own("403 - Alberta")}},
    {"BC", {own("604 - British Columbia")}},
    {"MB", {own("204 - Manitoba")}},
    {"NB", {own("506 - New Brunswick")}},
    {"NF", {own("709 - Newfoundland")}},
    {"NS", {own(kNovaScotiaAndPrinceEdwardIsland)}},
    {"ON", {"416", "519", "613", "705", "807", "905"}},
    {"PE", {own(kNovaScotiaAndPrinceEdwardIsland)}},
    {"PQ", {"418", "514", "819"}},
    {"SK", {"306"}},
    {"CO", {"303", "719"}},
    {"CT", {"203"}},
    {"DE", {"302"}},
    {"DC", {"202"}},
    {"FL", {"305", "407", "813", "904"}},
    {"GA", {"404", "706", "912"}},
    {"HA", {"808"}},
    {"ID", {"208"}},
    {"IL", {"217", "309", "312", "618", "708", "815"}},
    {"IN", {"219", "317", "812"}},
    {"IA", {"319", "515", "712"}},
    {"KS", {"316", "913"}},
    {"KY", {"502", "606"}},
    {"LA", {"318", "504"}},
    {"ME", {"207"}},
    {"MD", {"301", "410"}},
    {"MA", {"413", "508", "617"}},
    {"MI", {"313", "517", "616", "906"}},
    {"MN", {"218", "507", "612"}},
    {"MS", {"601"}},
    {"MO", {"314", "417", "816"}},
    {"MT", {"406"}},
    {"NE", {"308", "402"}},
    {"NV", {"702"}},
    {"NH", {"603"}},
    {"NM", {own("505 - Mew Mexico")}},
    {"ND", {own("701 - North Dakota             ")}},
    {"NJ", {"201", "609", "908"}},
    {"NY", {"212", "315", "516", "518", "607", "716", "718", "914"}},
    {"NC", {"704", "910", "919"}},
    {"OH", {"216", "419", "513", "614"}},
    {"OK", {"405", "918"}},
    {"OR", {"503"}},
    {"PA", {"215", "412", "610", "717", "814"}},
    {"PR", {own("809 - Peurto Rico")}},
    {"RI", {"401"}},
    {"SC", {"803"}},
    {"SD", {"605"}},
    {"TN", {"615", "901"}},
    {"TX", {"214", "409", "512", "713", "806", "817", "903", "915"}},
    {"UT", {"801"}},
    {"VT", {"802"}},
    {"VI", {"703", "804"}},
    {"WA", {"206", "509"}},
    {"WV", {"304"}},
    {"WY", {"307"}},
    {"WI", {"414", "608", "715"}},
});

}  // namespace orvalen::data
