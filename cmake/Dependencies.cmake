# Every dependency is a Debian package (scripts/install-deps).
find_package(Torch REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Threads REQUIRED)
# OpenCV reads and writes EXR files through it; the renderer sets its threads.
find_package(OpenEXR REQUIRED)
if(VELMORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELMORA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Debian's OpenCV -dev packages for single modules ship no CMake config.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(module core imgproc imgcodecs)
  find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
  add_library(opencv::${module} SHARED IMPORTED)
  set_target_properties(opencv::${module} PROPERTIES
    IMPORTED_LOCATION "${OPENCV_${module}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${OPENCV_INCLUDE_DIR}")
endforeach()

# Torch's imported targets carry their own compile flags; collect them in one target.
add_library(quarn_torch INTERFACE)
target_link_libraries(quarn_torch INTERFACE ${TORCH_LIBRARIES})
target_include_directories(quarn_torch SYSTEM INTERFACE ${TORCH_INCLUDE_DIRS})

find_program(VELMORA_PYTHON /usr/bin/python3 NAMES python3 REQUIRED)
