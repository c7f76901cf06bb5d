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
  target_link_libraries(${program} PRIVATE ${ARGN} GTest::gtest)
  velmor_use_test_main(${program} ${test_main})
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

# Gives a test program its main() (velmor_test_main or velmor_qt_test_main) and the start-up wiring
# that main() calls: the shell's where the program links the shell, the common library's where it
# links that library only, none otherwise (tests/support/layer_wiring.h). The choice is made once
# the whole build is read, when everything the program links (a library of a later folder, one
# linked after this call) is known.
function(velmor_use_test_main program test_main)
  target_link_libraries(${program} PRIVATE ${test_main})
  target_precompile_headers(${program} REUSE_FROM ${test_main})
  # A deferred call reads its arguments when it runs: the program's name goes in now.
  cmake_language(EVAL CODE
                 "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL velmor_link_test_wiring [[${program}]])")
endfunction()

function(velmor_link_test_wiring program)
  # Every target the program links, directly or through another.
  get_target_property(pending ${program} LINK_LIBRARIES)
  set(linked)
  while(NOT "${pending}" STREQUAL "")
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" lib "${lib}")
    if(NOT TARGET "${lib}" OR "${lib}" IN_LIST linked)
      continue()
    endif()
    list(APPEND linked ${lib})
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  if("shell" IN_LIST linked)
    target_link_libraries(${program} PRIVATE velmor_test_wiring_shell)
  elseif("common" IN_LIST linked)
    target_link_libraries(${program} PRIVATE velmor_test_wiring_common)
  else()
    target_link_libraries(${program} PRIVATE velmor_test_wiring_none)
  endif()
endfunction()
