# Helpers shared by every folder: one library per subsystem folder, tests
# beside them, benchmarks and fuzz targets.

set(HALBROOK_WARNINGS -Wall -Wextra -Wpedantic)
if(HALBROOK_WERROR)
  list(APPEND HALBROOK_WARNINGS -Werror)
endif()
if(HALBROOK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Adds add_subdirectory() for every child folder of `base` with a CMakeLists.txt.
function(halbrook_add_subdirs base)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${base}
       ${CMAKE_CURRENT_SOURCE_DIR}/${base}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}/${child}/CMakeLists.txt)
      add_subdirectory(${base}/${child})
    endif()
  endforeach()
endfunction()

# With HALBROOK_STATIC the project's libraries are archives, and each program
# takes every archive of ours it links whole: a class registered by name in a
# file that nobody refers to must still be in the binary. Run once all targets
# exist (deferred to the end of the top folder): a library may name one that
# a later folder makes.
function(halbrook_link_whole)
  get_property(ours GLOBAL PROPERTY HALBROOK_LIBRARIES)
  get_property(programs GLOBAL PROPERTY HALBROOK_PROGRAMS)
  foreach(program IN LISTS programs)
    get_target_property(pending ${program} LINK_LIBRARIES)
    set(seen)
    while(pending)
      list(POP_FRONT pending d)
      if(NOT TARGET ${d} OR d IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${d})
      get_target_property(next ${d} INTERFACE_LINK_LIBRARIES)
      if(next)
        list(APPEND pending ${next})
      endif()
    endwhile()
    set(archives)
    foreach(d IN LISTS seen)
      if(d IN_LIST ours)
        list(APPEND archives $<TARGET_FILE:${d}>)
      endif()
    endforeach()
    if(archives)
      set_property(TARGET ${program} APPEND PROPERTY LINK_OPTIONS
                   LINKER:--whole-archive ${archives} LINKER:--no-whole-archive)
    endif()
  endforeach()
endfunction()
if(HALBROOK_STATIC)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL halbrook_link_whole)
endif()

# halbrook_program(target): a program that links libraries of ours.
function(halbrook_program name)
  set_property(GLOBAL APPEND PROPERTY HALBROOK_PROGRAMS ${name})
endfunction()

# halbrook_library(name SOURCES a.cpp ... DEPS target ...)
# Shared libraries, so that classes registered by name in their own files are
# always loaded, whoever links them; with HALBROOK_STATIC (the release build)
# archives linked whole into each binary, which then loads no library of ours.
function(halbrook_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(HALBROOK_STATIC)
    add_library(${name} STATIC ${A_SOURCES})
    # The define a shared library gets: the objects stay the same in both
    # forms, so switching costs no compile.
    target_compile_definitions(${name} PRIVATE ${name}_EXPORTS)
  else()
    add_library(${name} SHARED ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${HALBROOK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(NOT HALBROOK_STATIC AND NOT HALBROOK_SANITIZE AND NOT HALBROOK_FUZZ)
    # Sanitizer runtimes live in the executable, so only plain builds check this.
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY HALBROOK_LIBRARIES ${name})
endfunction()

# halbrook_test(name SOURCES a_test.cpp ... DEPS target ...)
function(halbrook_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # TestEnvironment.cpp sets the headless SDL drivers before main: a list of
  # variables cannot pass through gtest_discover_tests' PROPERTIES (it splits
  # every ";"), so only the first of them used to arrive.
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${HALBROOK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} halbrook_test_support GTest::gmock GTest::gtest GTest::gtest_main)
  halbrook_program(${name})
  target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# halbrook_bench(name SOURCES a_bench.cpp ... DEPS target ...)
function(halbrook_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${name} PRIVATE ${HALBROOK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  halbrook_program(${name})
endfunction()

# halbrook_fuzz(name SOURCES a_fuzz.cpp ... DEPS target ...): a libFuzzer target,
# built only with -DHALBROOK_FUZZ=ON under clang; run by tools/run-fuzz.sh.
function(halbrook_fuzz name)
  if(NOT HALBROOK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # clang 14 cannot emit its function-type checks around coroutines (the
  # frame's routines): "Cannot represent a difference across sections".
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=function)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  halbrook_program(${name})
  set_property(GLOBAL APPEND PROPERTY HALBROOK_FUZZ_TARGETS ${name})
endfunction()
