# Helpers shared by every module's CMakeLists.txt.

# Adds each listed subdirectory that has a CMakeLists.txt.
function(sornel_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# sornel_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One gtest binary; every test case runs as its own ctest test (and process).
function(sornel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Scratch folders (testing::TempDir) live in the build tree, so that test runs of several
  # checkouts at once never share or remove each other's files.
  set(tmp ${CMAKE_BINARY_DIR}/test-tmp)
  file(MAKE_DIRECTORY ${tmp})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SORNEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "TEST_TMPDIR=set:${tmp}")
  # The whole program once more in one process, its tests shuffled with a fixed seed: no test
  # may lean on what another left behind. Its scratch folders are its own, since it runs beside
  # the single test cases.
  set(shuffled_tmp ${tmp}/shuffled-${name})
  file(MAKE_DIRECTORY ${shuffled_tmp})
  add_test(NAME ${name}.shuffled
    COMMAND ${name} --gtest_shuffle --gtest_random_seed=${SORNEL_SHUFFLE_SEED} --gtest_brief=1)
  set_tests_properties(${name}.shuffled PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "SORNEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "TEST_TMPDIR=set:${shuffled_tmp}"
    LABELS shuffled
    TIMEOUT 3600)
endfunction()

# sornel_bench(NAME SOURCES a.cpp LIBS lib1)
function(sornel_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# sornel_fuzz(NAME SOURCES a.cpp LIBS lib1 [CORPUS dir] [SECONDS n])
# A libFuzzer target, plus a short bounded, seeded run of it as a ctest test.
# The seed corpus (if any) is copied into the build tree so runs never write to the sources.
function(sornel_fuzz name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  set(args -seed=1 -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 ${work})
  if(F_CORPUS)
    set(prepare ${CMAKE_COMMAND} -E copy_directory ${F_CORPUS} ${work})
  else()
    set(prepare ${CMAKE_COMMAND} -E make_directory ${work})
  endif()
  add_test(NAME ${name}_prepare COMMAND ${prepare})
  set_tests_properties(${name}_prepare PROPERTIES FIXTURES_SETUP ${name}_corpus)
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_corpus LABELS fuzz
    TIMEOUT ${F_SECONDS}0)
endfunction()

# Links the game's operator new and delete (sornel_game_heap, source/adv) into each listed
# program that this configuration builds.
function(sornel_game_heap)
  foreach(program IN LISTS ARGN)
    if(TARGET ${program})
      target_link_libraries(${program} PRIVATE sornel_game_heap)
    endif()
  endforeach()
endfunction()

# In a sanitizer build, gives every program made by the build the leak suppressions.
function(sornel_leak_suppressions)
  set(list ${PROJECT_SOURCE_DIR}/tests/lsan.supp)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(READ ${list} SORNEL_LSAN_SUPPRESSIONS)
  set(source ${PROJECT_BINARY_DIR}/LeakSuppressions.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.cpp.in ${source} @ONLY)
  sornel_executables(${PROJECT_SOURCE_DIR} programs)
  foreach(program IN LISTS programs)
    target_sources(${program} PRIVATE ${source})
  endforeach()
endfunction()

# The executables defined in a folder and the folders below it.
function(sornel_executables dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    sornel_executables(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
