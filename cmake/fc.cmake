# Helpers shared by the directories of the project.

# fc_test(NAME SOURCES... [LIBS libs...] [CASES_FROM_APP_ROOT]): one GoogleTest program, registered with
# CTest. CASES_FROM_APP_ROOT: the program reads some of its cases from the app root (the roster, the built
# movies), so they are listed before each CTest run, when every movie is built, rather than after its link.
function(fc_test name)
  cmake_parse_arguments(T "CASES_FROM_APP_ROOT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(mode POST_BUILD)
  if(T_CASES_FROM_APP_ROOT)
    set(mode PRE_TEST)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${FC_APP_ROOT} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode}
                       PROPERTIES ENVIRONMENT "FC_APP_ROOT=${FC_APP_ROOT}")
endfunction()

# fc_movie(TARGET PATH SOURCES...): one movie built as a loadable module at PATH under the app root
# (PATH as its roster entry names it, e.g. assets/fighter/foo.so). Movies link the shared layers only.
function(fc_movie target path)
  fc_module(${target} ${path} ${ARGN})
  target_link_libraries(${target} PRIVATE fc_routines)
  set_property(GLOBAL APPEND PROPERTY FC_MOVIES ${target})
endfunction()

# fc_test_movie(TARGET PATH SOURCES...): a movie module for tests, built like a movie but without the
# shared movie routines.
function(fc_test_movie target path)
  fc_module(${target} ${path} ${ARGN})
endfunction()

function(fc_module target path)
  add_library(${target} MODULE ${ARGN})
  target_link_libraries(${target} PRIVATE fc_display fc_media fc_engine_api)
  get_filename_component(dir ${path} DIRECTORY)
  get_filename_component(file ${path} NAME)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${FC_APP_ROOT}/${dir}
    OUTPUT_NAME ${file} PREFIX "" SUFFIX ""
    CXX_VISIBILITY_PRESET hidden)
endfunction()
