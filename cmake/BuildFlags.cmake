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
  veltrano_test_sources(${target})
endfunction()

# The tests' own sources are mostly GoogleTest macros and templates, which cost
# the optimiser far more than they gain from it; -Og keeps them cheap to compile
# and still fast where a test loops. The code under test stays optimised.
# Compiled in batches (unity build), a program's sources read the GoogleTest,
# Qt and fixture headers once per batch instead of once per source.
function(veltrano_test_sources target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Og>)
  if(VELTRANO_UNITY_TESTS)
    # A batch includes the test sources as headers, so g++ takes a test case
    # deriving from its file's fixture in an anonymous namespace for a header's
    # linkage hazard.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTRANO_UNITY_BATCH})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
set(VELTRANO_UNITY_BATCH 16 CACHE STRING "Sources per unity translation unit of a test program or library")

# The libraries' sources in batches too: a library source spends most of its
# compile time reading the Qt and standard headers it shares with its neighbours.
function(veltrano_library_sources target)
  if(VELTRANO_UNITY_LIBRARIES)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTRANO_UNITY_BATCH})
  endif()
endfunction()

# Sanitizer reports need file and line, not the variables' debug information.
if(VELTRANO_SANITIZE)
  add_compile_options(-g1)
endif()

# The program's and the plug-in's code runs optimised as far as AddressSanitizer
# keeps its reports exact: their cases compute, the program's start above all.
function(veltrano_sanitized_code_optimised target)
  if(VELTRANO_SANITIZE)
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
