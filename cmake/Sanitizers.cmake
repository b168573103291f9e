# VELMORA_SANITIZE: a comma-separated list for -fsanitize= (address,undefined or thread), for a
# build folder of its own. Our libraries, the module, the host and every program are built with
# it; LibTorch and the other packages are not.
set(VELMORA_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VELMORA_SANITIZE})
endif()

# Builds the sanitizers' default run-time settings (cmake/sanitizers/DefaultOptions.cpp) into
# every program below `dir`, so that ctest, gtest's test discovery and a program run by hand
# all get them.
function(quarn_add_sanitizer_defaults dir)
  if(NOT VELMORA_SANITIZE)
    return()
  endif()
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_sources(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/sanitizers/DefaultOptions.cpp")
      target_compile_definitions(${_target} PRIVATE
        VELMORA_SANITIZER_DIR="${PROJECT_SOURCE_DIR}/cmake/sanitizers")
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    quarn_add_sanitizer_defaults("${_subdir}")
  endforeach()
endfunction()
