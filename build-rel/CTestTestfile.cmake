# CMake generated Testfile for 
# Source directory: /work/wt/core
# Build directory: /work/wt/core/build-rel
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("src")
subdirs("app")
subdirs("tests")
subdirs("bench")
