/*
 * Runs the header's argument-joining template over a span; no arguments give an empty query.
 */
#include "query.hpp"

#include <span>

namespace orvalen {

Query form_query(std::span<const char* const> arguments) {
  return form_query_from_arguments(arguments);
}

}  // namespace orvalen
