# Helpers shared by every folder's CMakeLists: our warning set and the test-binary recipe.

# Warnings as errors apply to our own code only; third-party headers come in as SYSTEM.
add_library(tessera_warnings INTERFACE)
target_compile_options(tessera_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
# Clang's shadowing check names real mix-ups (a parameter hiding the field it should set); GCC's
# also flags every constructor parameter named like its field, so it stays clang's.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(tessera_warnings INTERFACE -Wshadow)
endif()
# GCC 12's optimiser reports overlapping copies inside std::string concatenation that cannot
# happen (its bug 105329), so that check is off rather than failing optimised builds on library code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  target_compile_options(tessera_warnings INTERFACE -Wno-restrict)
endif()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, so a new
# subsystem folder joins the build without touching its parent.
# A folder added ahead of its parent's turn (the test support the benchmarks need) is skipped.
function(tessera_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    get_property(added GLOBAL PROPERTY TESSERA_ADDED_FOLDERS)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt AND NOT dir IN_LIST added)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tessera_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [NO_SUPPORT]): one GoogleTest binary
# whose cases CTest lists one by one. It links the shared test support (tests/support) unless
# NO_SUPPORT says it must link only the libraries it names (the model's and the core's tests).
function(tessera_test)
  cmake_parse_arguments(T "NO_SUPPORT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main tessera_warnings)
  if(NOT T_NO_SUPPORT)
    target_link_libraries(${T_NAME} PRIVATE tessera_test_support)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Adds a folder out of its parent's order and remembers it, so tessera_add_subfolders skips it.
function(tessera_add_folder dir)
  add_subdirectory(${dir})
  get_filename_component(full ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY TESSERA_ADDED_FOLDERS ${full})
endfunction()
