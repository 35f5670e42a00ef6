// How a check that only the compiler runs stops the build: where a table
// breaks what the code relies on, it calls table_is_wrong, which is not
// constexpr, so the compilation stops there with the reason in its error. (A
// throw would do the same, but does not compile at all without exceptions, as
// the Python module is built.) Internal to the core.
#pragma once

namespace orvalen {

// Never defined: a call that the compiler cannot evaluate, and no run makes.
void table_is_wrong(const char* reason);

}  // namespace orvalen
