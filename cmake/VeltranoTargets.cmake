# Build helpers shared by every deliverable.
#
# Each deliverable's sources live below its folder; files under tests/ are left
# out. A deliverable is compiled once into a static library "<name>_impl" that
# its own tests and benchmarks link (so they reach classes that are not
# exported), and the deliverable itself links that library whole. Files below a
# folder named "module" are left out too: they form modules of their own that
# the deliverable opens at their first use.
#
# Headers are always included with the deliverable's folder as prefix, e.g.
#   #include "TLV_Kovlink/codec/TagObject.h"
# so the repository root is the one include directory.

function(_veltrano_sources out dir)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
  list(FILTER _files EXCLUDE REGEX "/tests/")
  list(FILTER _files EXCLUDE REGEX "/module/")
  list(FILTER _files EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# veltrano_library(<name> [KIND SHARED|MODULE] [LINKS <libs>...] [PRIVATE_LINKS <libs>...])
function(veltrano_library name)
  cmake_parse_arguments(ARG "" "KIND" "LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT ARG_KIND)
    set(ARG_KIND SHARED)
  endif()
  _veltrano_sources(_sources ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name}_impl STATIC ${_sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name}_impl PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_impl PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  veltrano_library_sources(${name}_impl)

  add_library(${name} ${ARG_KIND} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_impl>" PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# veltrano_program(<name> SOURCES <main.cpp> [LINKS <libs>...])
function(veltrano_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# veltrano_tests(<name> [QT] [LINKS <libs>...] [SUPPORT_SOURCES <files>...] [UNITY_FIRST <header>]
#                [SANITIZER_FOLDERS <folders>...])
# Collects <deliverable>/tests/**.cpp into the executable "<name>_tests".
# Files below a folder named "support" (and SUPPORT_SOURCES, helpers borrowed
# from another deliverable's tests) are compiled once, into the object library
# "<name>_test_support" that every test program of the deliverable links.
# Files below a folder named "gl" form "<name>_gl_tests" (label gl, run with the
# xcb platform under Xvfb); files below a folder named "slow" form
# "<name>_slow_tests" (label slow). Test sources are compiled in batches
# (cmake/BuildFlags.cmake); UNITY_FIRST names a header each batch reads before
# its sources. SANITIZER_FOLDERS (beginnings of paths below tests/, such as
# "dialogs/" or "gl/startup/Shutdown") keeps the sanitizer build to the tests
# whose sources they begin; the Release build runs them all.
if(VELTRANO_SANITIZE)
  find_file(VELTRANO_MESA_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri NO_DEFAULT_PATH)
  find_library(VELTRANO_MESA_GLX NAMES libGLX_mesa.so.0 GLX_mesa)
  set(VELTRANO_MESA_LIBRARIES "")
  foreach(_library VELTRANO_MESA_DRIVER VELTRANO_MESA_GLX)
    if(${_library})
      list(APPEND VELTRANO_MESA_LIBRARIES ${${_library}})
    endif()
  endforeach()
endif()

function(veltrano_tests name)
  cmake_parse_arguments(ARG "QT" "UNITY_FIRST" "LINKS;SUPPORT_SOURCES;SANITIZER_FOLDERS" ${ARGN})
  # Without the GUI only the Qt deliverables named (by folder) in
  # VELTRANO_QT_LIBRARIES run their tests, and only those named in
  # VELTRANO_QT_GL_TESTS the ones that need an X server.
  file(RELATIVE_PATH _deliverable ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" _deliverable "${_deliverable}")
  if(ARG_QT AND NOT VELTRANO_BUILD_GUI AND NOT _deliverable IN_LIST VELTRANO_QT_LIBRARIES)
    return()
  endif()
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  # tests/**/fixtures/ hold sources of libraries the tests load, built apart.
  list(FILTER _all EXCLUDE REGEX "/fixtures/")
  if(VELTRANO_SANITIZE AND ARG_SANITIZER_FOLDERS)
    list(JOIN ARG_SANITIZER_FOLDERS "|" _chosen)
    list(FILTER _all INCLUDE REGEX "/support/|^${_dir}/(${_chosen})")
  endif()
  set(_gl ${_all})
  list(FILTER _gl INCLUDE REGEX "/gl/")
  set(_slow ${_all})
  list(FILTER _slow INCLUDE REGEX "/slow/")
  set(_plain ${_all})
  list(FILTER _plain EXCLUDE REGEX "/(gl|slow)/")
  set(_support ${_all})
  list(FILTER _support INCLUDE REGEX "/support/")
  list(FILTER _gl EXCLUDE REGEX "/support/")
  list(FILTER _slow EXCLUDE REGEX "/support/")
  list(FILTER _plain EXCLUDE REGEX "/support/")

  if(ARG_QT)
    set(_main TestSupportQtMain)
  else()
    set(_main GTest::gmock_main)
  endif()

  if(NOT VELTRANO_BUILD_GUI AND NOT _deliverable IN_LIST VELTRANO_QT_GL_TESTS)
    set(_gl "")
  endif()

  set(_support_cpp ${_support} ${ARG_SUPPORT_SOURCES})
  list(FILTER _support_cpp INCLUDE REGEX "\\.cpp$")
  set(_support_link "")
  if(_support_cpp)
    add_library(${name}_test_support OBJECT ${_support} ${ARG_SUPPORT_SOURCES})
    target_link_libraries(${name}_test_support PUBLIC ${name}_impl ${ARG_LINKS} TestSupport ${_main} GTest::gmock)
    target_include_directories(${name}_test_support PUBLIC ${PROJECT_SOURCE_DIR} ${_dir})
    veltrano_test_sources(${name}_test_support)
    set(_support_link ${name}_test_support)
    set(_support "")
  endif()
  foreach(_kind plain slow gl)
    set(_files ${_${_kind}})
    if(NOT _files)
      continue()
    endif()
    if(_kind STREQUAL "plain")
      set(_exe ${name}_tests)
    else()
      set(_exe ${name}_${_kind}_tests)
    endif()
    add_executable(${_exe} ${_files} ${_support})
    target_link_libraries(${_exe} PRIVATE ${_support_link} ${name}_impl ${ARG_LINKS} TestSupport ${_main} GTest::gmock)
    target_include_directories(${_exe} PRIVATE ${PROJECT_SOURCE_DIR} ${_dir})
    veltrano_test_program(${_exe})
    if(ARG_UNITY_FIRST)
      set_property(TARGET ${_exe} PROPERTY UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"${ARG_UNITY_FIRST}\"")
    endif()
    set(_env
        "XDG_RUNTIME_DIR=${PROJECT_BINARY_DIR}/test-runtime"
        "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache"
        "VELTRANO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "VELTRANO_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(VELTRANO_SANITIZE)
      # Also for the programs the cases start. Two frames per allocation (the
      # allocator and its caller) keep a suppression naming a library to what
      # that library allocated itself: with whole stacks, a leak of our own
      # code called from Qt's event loop would match "libQt5Core.so" too
      # (more frames for a report: ASAN_OPTIONS=malloc_context_size=30). The
      # end-to-end cases preload a probe ahead of the sanitizer's runtime,
      # which works as long as it replaces no allocation function.
      list(APPEND _env
          "ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2:verify_asan_link_order=0"
          "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/sanitizers/lsan.supp:print_suppressions=0"
          "UBSAN_OPTIONS=print_stacktrace=1"
          # The sanitizer's dlopen stands in for the caller's, so a module a
          # test program opens by name misses that program's run path.
          "LD_LIBRARY_PATH=${PROJECT_BINARY_DIR}/bin")
      # Mesa unloads its driver when a display closes, which leaves what the
      # driver still held looking leaked, with no library to name in a
      # suppression: loaded from the start, it stays. Only for the gl cases:
      # the others run without an X server, where no driver is loaded.
      if(_kind STREQUAL "gl" AND VELTRANO_MESA_LIBRARIES)
        list(JOIN VELTRANO_MESA_LIBRARIES " " _mesa)
        list(APPEND _env "LD_PRELOAD=${_mesa}")
      endif()
    endif()
    set(_labels ${name})
    set(_serial FALSE)
    if(_kind STREQUAL "gl")
      list(APPEND _env "QT_QPA_PLATFORM=xcb")
      list(APPEND _labels gl)
      # llvmpipe takes every core, and each Qt3D window runs its own engine.
      set(_serial TRUE)
    elseif(_kind STREQUAL "slow")
      list(APPEND _labels slow)
    endif()
    if(VELTRANO_TESTS_BY_SUITE)
      set(_prefix "")
      if(NOT _kind STREQUAL "plain")
        set(_prefix "${_kind}/")
      endif()
      set(_suites ${CMAKE_CURRENT_BINARY_DIR}/${_exe}_suites.cmake)
      file(WRITE ${_suites}
           "set(VELTRANO_SUITE_EXE \"${CMAKE_CURRENT_BINARY_DIR}/${_exe}\")\n"
           "set(VELTRANO_SUITE_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")\n"
           "set(VELTRANO_SUITE_CACHE \"${CMAKE_CURRENT_BINARY_DIR}/${_exe}_suite_list.cmake\")\n"
           "set(VELTRANO_SUITE_LIST ${_exe}_TESTS)\n"
           "set(VELTRANO_SUITE_PREFIX \"${_prefix}\")\n"
           "include(\"${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake\")\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_suites})
    else()
      gtest_discover_tests(${_exe}
          DISCOVERY_MODE PRE_TEST
          DISCOVERY_TIMEOUT 60
          PROPERTIES TIMEOUT 300)
    endif()
    # gtest_discover_tests flattens list-valued properties, so the environment
    # and the labels are set by a script that ctest reads after the discovered
    # tests (their names are in <exe>_TESTS).
    set(_properties ${CMAKE_CURRENT_BINARY_DIR}/${_exe}_properties.cmake)
    file(WRITE ${_properties}
         "if(DEFINED ${_exe}_TESTS)\n"
         "  set_tests_properties(\${${_exe}_TESTS} PROPERTIES\n"
         "      ENVIRONMENT \"${_env}\"\n"
         "      RUN_SERIAL ${_serial}\n"
         "      LABELS \"${_labels}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_properties})
  endforeach()
endfunction()

# A short digest of the given files' contents, for a controller firmware build
# name that changes whenever the resource files behind it change; the files
# also become configure dependencies, so that an edit reconfigures.
function(veltrano_files_digest out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  set(_digests "")
  foreach(_file ${ARGN})
    file(SHA1 ${_file} _file_digest)
    string(APPEND _digests ${_file_digest})
  endforeach()
  string(SHA1 _digest "${_digests}")
  string(SUBSTRING ${_digest} 0 12 _digest)
  set(${out_var} ${_digest} PARENT_SCOPE)
endfunction()
