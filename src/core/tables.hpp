// The packed keys and the index that find reads at run time: the compiler's, or,
// in a build that makes its tables as it loads (ORVALEN_TABLES_AT_LOAD, the
// library module for JavaScript), those it made (loaded_tables.hpp). Internal to
// the core.
#pragma once

#include "built_directory.hpp"
#include "directory.hpp"

#if defined(ORVALEN_TABLES_AT_LOAD)
#include "loaded_tables.hpp"
#endif

namespace orvalen::tables {

#if defined(ORVALEN_TABLES_AT_LOAD)
inline constexpr const auto& kPackedKeys = loaded::packed_keys;
inline constexpr const auto& kIndex = loaded::index;
#else
inline constexpr const auto& kPackedKeys = built::kPackedKeys;
inline constexpr const auto& kIndex = built::kIndex;
#endif

}  // namespace orvalen::tables
