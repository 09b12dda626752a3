# Writes the build-dependent values of CVersionInfo into a header: the
# compiler and the build identifier, which is the environment variable
# BUILD_TAG at configure time or the unexpanded placeholder when it is unset.
#
# Included by the program's CMakeLists.txt, or run as a script:
#   cmake -DTEMPLATE=<in> -DOUTPUT=<header> [-DCOMPILER=...] -P VersionInfo.cmake

# Makes a value safe inside a C++ string literal.
function(_veltrano_c_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(veltrano_write_version_values template output compiler compiler_version compiler_platform)
  if(DEFINED ENV{BUILD_TAG} AND NOT "$ENV{BUILD_TAG}" STREQUAL "")
    set(_tag "$ENV{BUILD_TAG}")
  else()
    set(_tag "\${env.BUILD_TAG}")
  endif()
  _veltrano_c_string(VELTRANO_BUILD_TAG "${_tag}")
  _veltrano_c_string(VELTRANO_COMPILER "${compiler}")
  _veltrano_c_string(VELTRANO_COMPILER_VERSION "${compiler_version}")
  _veltrano_c_string(VELTRANO_COMPILER_PLATFORM "${compiler_platform}")
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  veltrano_write_version_values("${TEMPLATE}" "${OUTPUT}" "${COMPILER}" "${COMPILER_VERSION}"
                                "${COMPILER_PLATFORM}")
endif()
