# Compiler and linker settings that make the test command cheaper without
# changing what the shipped program is compiled from. README (Development) gives
# the measured gain of each.

# lld links the big test programs in half the CPU time of ld.bfd.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VELTRANO_HAVE_LLD)
if(VELTRANO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Test programs are position-dependent executables: a position-independent one
# starts by relocating every pointer in its data, under AddressSanitizer
# millions of them (its descriptions of the globals), and every test case
# starts its program anew. Their code stays -fPIC, as Qt asks of code using it.
# ThreadSanitizer's memory layout wants position-independent programs.
function(veltrano_test_program target)
  if(NOT VELTRANO_TSAN)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()
