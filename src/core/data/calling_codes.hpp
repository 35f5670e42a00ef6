// Today's international calling codes (ITU-T E.164), the codes that a whole number
// in international form can begin with, written out by hand: the number reader
// reads the generated plan (today/plan.hpp), which the build checks holds just
// these, so that a new release of the plan's data cannot change them unseen. A
// range stands for every code from its first to its last; no code begins
// another, as the build checks.
#pragma once

#include <array>
#include <string_view>

namespace orvalen::data {

struct CodeRange {
  std::string_view first;
  std::string_view last;
  // A plain string is one code. Implicit, so that the plan reads as a list of codes.
  // cppcheck-suppress noExplicitConstructor
  constexpr CodeRange(const char* code) : first(code), last(code) {}  // NOLINT(*-explicit-*)
  constexpr CodeRange(const char* from, const char* to) : first(from), last(to) {}
};

inline constexpr auto kCallingCodes = std::to_array<CodeRange>({
    "1",
    "7",
    "20",
    "27",
    "30",
    "31",
    "32",
    "33",
    "34",
    "36",
    "39",
    "40",
    "41",
    "43",
    "44",
    "45",
    "46",
    "47",
    "48",
    "49",
    "51",
    "52",
    "53",
    "54",
    "55",
    "56",
    "57",
    "58",
    "60",
    "61",
    "62",
    "63",
    "64",
    "65",
    "66",
    "81",
    "82",
    "84",
    "86",
    "90",
    "91",
    "92",
    "93",
    "94",
    "95",
    "98",
    "211",
    "212",
    "213",
    "216",
    "218",
    {"220", "258"},
    {"260", "269"},
    "290",
    "291",
    "297",
    "298",
    "299",
    {"350", "359"},
    {"370", "378"},
    "380",
    "381",
    "382",
    "383",
    "385",
    "386",
    "387",
    "389",
    "420",
    "421",
    "423",
    {"500", "509"},
    {"590", "599"},
    "670",
    {"672", "683"},
    {"685", "692"},
    "800",
    "808",
    "850",
    "852",
    "853",
    "855",
    "856",
    "870",
    "878",
    "880",
    "881",
    "882",
    "883",
    "886",
    "888",
    {"960", "968"},
    {"970", "977"},
    "979",
    {"992", "996"},
    "998",
});

}  // namespace orvalen::data
