// What each calling code of no country serves, as ITU-T names it: today's plan
// gives these codes no region, and so no name.
#pragma once

#include <array>
#include <string_view>

namespace orvalen::data::today {

struct Service {
  std::string_view code;
  std::string_view name;
};

inline constexpr auto kServices = std::to_array<Service>({
    {"800", "International Freephone"},
    {"808", "International Shared Cost Service"},
    {"870", "Inmarsat"},
    {"878", "Universal Personal Telecommunications"},
    {"881", "Global Mobile Satellite System"},
    {"882", "International Networks"},
    {"883", "International Networks"},
    {"888", "Telecommunications for Disaster Relief"},
    {"979", "International Premium Rate Service"},
});

}  // namespace orvalen::data::today
