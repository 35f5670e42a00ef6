# What the tests run: pytest, in the Python that runs them, and mypy, which checks
# the stubs. Without either, configuring stops with one line that says how to
# install them. Included by python/CMakeLists.txt; also a script, so that a test
# can run it with neither:
#   cmake -DORVALEN_TEST_PYTHON=PYTHON -DORVALEN_MYPY=MYPY -P python/test-tools.cmake
set(lacking "")
execute_process(COMMAND ${ORVALEN_TEST_PYTHON} -c "import pytest"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  list(APPEND lacking "pytest")
endif()
execute_process(COMMAND ${ORVALEN_MYPY} --version RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  list(APPEND lacking "mypy")
endif()
if(lacking)
  list(JOIN lacking " and " lacking)
  message(FATAL_ERROR "The tests need ${lacking}, which this machine lacks: install them "
    "with .ci/install-deps --python (Debian's python3-pytest and mypy).")
endif()
