# Helpers shared by every folder's CMakeLists.txt.

# Adds the folders that exist; a subsystem joins the build by getting its CMakeLists.txt.
function(velmor_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# One test executable per test_*.cpp file of the calling folder, linked with the given libraries.
# The test's working folder is a fresh temporary folder made by the test itself.
function(velmor_add_tests)
  velmor_add_tests_impl(GTest::gtest_main ${ARGN})
endfunction()

# The same for tests that need a Qt application: their main() creates it.
function(velmor_add_qt_tests)
  velmor_add_tests_impl(velmor_qt_test_main ${ARGN})
endfunction()

function(velmor_add_tests_impl test_main)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB helper_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src} ${helper_sources})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest ${test_main})
    if(test_main STREQUAL "velmor_qt_test_main")
      target_precompile_headers(${target} REUSE_FROM velmor_qt_test_main)
    else()
      target_compile_definitions(${target} PRIVATE VELMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                 VELMOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  endforeach()
endfunction()
