# Compiler and linker settings that make the test command cheaper without
# changing what the shipped program is built from. README (Development) gives
# the measured gain of each.

# lld links the big test programs in half the CPU time of ld.bfd.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VELTRANO_HAVE_LLD)
if(VELTRANO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
