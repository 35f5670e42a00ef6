# orvalen_link_musl(TARGET): builds one executable statically against musl, from
# Debian's musl-dev, while the rest of the build (the library, the tests) keeps the
# system's compiler and C library.
#
# The executable uses nothing of the C++ runtime library: no iostream, no
# allocation, no exceptions at run time, only header templates such as <array>,
# <span> and <string_view>. So it is compiled by the same g++ with its libstdc++
# headers over musl's C headers instead of glibc's, and linked with musl's start
# files and libc alone (-nodefaultlibs: no libstdc++, no glibc).
#
# The one shim: Debian's libstdc++ headers are configured for glibc, and
# bits/os_defines.h tests __GLIBC_PREREQ, which musl does not define. Defined as 0,
# "not that glibc", it only changes what those tests decide: whether gets and the
# obsolete isinf and isnan are declared, and how a thread's id is taken. The
# executable uses none of them.
function(orvalen_link_musl target)
  string(REPLACE "-gnu" "-musl" musl_triplet "${CMAKE_LIBRARY_ARCHITECTURE}")
  set(musl_include /usr/include/${musl_triplet})
  set(musl_lib /usr/lib/${musl_triplet})
  set(musl_specs ${musl_lib}/musl-gcc.specs)
  set(instead "link the system's own C library instead: cmake --preset release "
    "-DORVALEN_LIBC=system (on Alpine that is musl already), or build without presets "
    "as the README shows")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ORVALEN_LIBC=musl (the release preset) builds with g++, not "
      "${CMAKE_CXX_COMPILER_ID}. Use g++, or " ${instead} ".")
  endif()
  if(NOT EXISTS ${musl_specs})
    message(FATAL_ERROR "ORVALEN_LIBC=musl (the release preset) builds with Debian's "
      "musl-gcc wrapper, which is not here (${musl_specs}). On Debian or Ubuntu, install "
      "musl-tools (.ci/install-deps does). Elsewhere, " ${instead} ".")
  endif()

  # Search order: libstdc++'s headers, musl's C headers, then the compiler's own
  # (stddef.h and the like), and nothing of glibc's.
  set(search -nostdinc)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/c\\+\\+/")
      list(APPEND search "SHELL:-isystem ${dir}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
    OUTPUT_VARIABLE compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND search "SHELL:-isystem ${musl_include}" "SHELL:-isystem ${compiler_include}")

  target_compile_options(${target} PRIVATE ${search} "-D__GLIBC_PREREQ(major,minor)=0")
  # Debian's musl-gcc.specs names musl's start files and library folder.
  #
  # Two loadable segments instead of four, since each segment costs the kernel page
  # faults at every start (measured: a tenth of the whole run's wall time): code and
  # read-only data share one (-z noseparate-code), and no RELRO segment, which a
  # static musl executable never applies anyway (no loader makes it read-only).
  target_link_options(${target} PRIVATE -static -specs=${musl_specs} -nodefaultlibs
    -Wl,-z,noseparate-code -Wl,-z,norelro)
  target_link_libraries(${target} PRIVATE -Wl,--start-group c gcc gcc_eh -Wl,--end-group)
endfunction()
