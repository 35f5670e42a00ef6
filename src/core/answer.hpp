// The bytes of every answer a run can give, laid out at compile time from the
// directory, so that a run only finds its answer and hands it to one write.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalen {

// The whole answer to a query: the title line, an empty line, then the lines of the
// entry whose key equals the query, or the not-found line when none does.
[[nodiscard]] std::string_view answer_of_query(std::string_view query);

// The answer at a position that find_position gives: an entry's, in directory
// order, or the not-found answer at the entry count.
[[nodiscard]] std::string_view answer_of_position(std::size_t position);

// The answer for a command tail given as separate arguments: everything a run does
// but the write.
[[nodiscard]] std::string_view answer_of_arguments(std::span<const char* const> arguments);

}  // namespace orvalen
