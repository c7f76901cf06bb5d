# Helpers shared by every folder's CMakeLists.txt.

# Adds the folders that exist; a subsystem joins the build by getting its CMakeLists.txt.
function(velmor_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# The test_*.cpp files of the calling folder make one test program, <folder>_tests (the folder's
# path under tests/ with "_" for "/"), linked with the given libraries; the folder's support_*.cpp
# helpers are built once for it. Each file stays a test of its own, <folder>_<file>, that runs the
# program on that file's tests only, in a process of its own.
# The test's working folder is a fresh temporary folder made by the test itself.
function(velmor_add_tests)
  velmor_add_tests_impl(velmor_test_main ${ARGN})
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
  set(program ${prefix}_tests)
  add_executable(${program} ${test_sources} ${helper_sources})
  target_link_libraries(${program} PRIVATE ${ARGN} GTest::gtest ${test_main})
  target_precompile_headers(${program} REUSE_FROM ${test_main})
  # In an optimised build the test code itself is built for a quick compile; what it tests keeps
  # the build's optimisation. A build asking for less (the sanitizers' -O0) keeps its own.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  if("${CMAKE_CXX_FLAGS_${config}}" MATCHES "-O[23s]")
    target_compile_options(${program} PRIVATE -O1)
  endif()
  # A batch includes its sources as headers, and GCC then warns about every test class that
  # derives from a file's own (anonymous-namespace) fixture: true of a header, not of these files.
  if(VELMOR_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
  endif()
  # The meta-object compiler only where a test declares a QObject of its own.
  set(automoc OFF)
  foreach(src IN LISTS test_sources helper_sources)
    file(STRINGS ${src} qobject REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
    if(qobject)
      set(automoc ON)
    endif()
  endforeach()
  set_target_properties(${program} PROPERTIES AUTOMOC ${automoc})
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    add_test(NAME ${prefix}_${name} COMMAND ${program} --test-file=${name}.cpp)
    # A file whose tests pass but for one skipped ends with 77 (tests/support/test_file_filter.h):
    # ctest lists it as skipped, not passed.
    set_tests_properties(${prefix}_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600
                         SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
