# CMake generated Testfile for 
# Source directory: /work/wt/core/tests
# Build directory: /work/wt/core/build-rel/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/core/build-rel/tests/test_engine[1]_include.cmake")
include("/work/wt/core/build-rel/tests/test_platform[1]_include.cmake")
include("/work/wt/core/build-rel/tests/test_run[1]_include.cmake")
