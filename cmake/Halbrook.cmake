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

# Build time: most of a file's compile is reading the same headers (the
# standard library, JSON, fmt and the engine's core). Every library reads them
# from one precompiled header, made by halbrook_pch; the tests read theirs,
# with gtest and gmock, from halbrook_test_env (tests/support), and each test
# or fuzz program is compiled as unity files of a few sources. Both are
# chosen at configure time (-DHALBROOK_PCH=ON -DHALBROOK_UNITY=ON); the
# presets that ./test builds turn them on. A full dev build with both took
# about a third less compiler time than one without.
set(HALBROOK_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <set> <string> <string_view>
  <unordered_map> <utility> <vector> <fmt/format.h> <nlohmann/json.hpp>
  ${PROJECT_SOURCE_DIR}/src/engine/core/World.h
  ${PROJECT_SOURCE_DIR}/src/engine/core/ComponentFields.h
  ${PROJECT_SOURCE_DIR}/src/engine/core/Log.h)
set(HALBROOK_UNITY_BATCH 8 CACHE STRING "Sources per unity file of a test or fuzz program")
if(HALBROOK_PCH)
  # Its flags are the libraries' own, so that each of them can use its header.
  add_library(halbrook_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp)
  target_include_directories(halbrook_pch PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(halbrook_pch PRIVATE ${HALBROOK_WARNINGS})
  target_link_libraries(halbrook_pch PRIVATE spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json SDL2::SDL2)
  target_precompile_headers(halbrook_pch PRIVATE ${HALBROOK_PCH_HEADERS})
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    # ccache takes precompiled headers only when told to.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()

# Unity files for a test or fuzz program, whose sources are read one after
# another in a file of up to HALBROOK_UNITY_BATCH. A test source whose names
# clash with another's is listed in halbrook_test's SOLO and compiled alone.
function(halbrook_unity name)
  if(HALBROOK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${HALBROOK_UNITY_BATCH})
  endif()
endfunction()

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
  if(HALBROOK_PCH)
    target_precompile_headers(${name} REUSE_FROM halbrook_pch)
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(NOT HALBROOK_STATIC AND NOT HALBROOK_SANITIZE AND NOT HALBROOK_FUZZ)
    # Sanitizer runtimes live in the executable, so only plain builds check this.
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY HALBROOK_LIBRARIES ${name})
endfunction()

# halbrook_test(name SOURCES a_test.cpp ... [SOLO b_test.cpp ...] DEPS target ...)
# SOLO sources are compiled on their own, outside the unity files.
function(halbrook_test name)
  cmake_parse_arguments(A "" "" "SOURCES;SOLO;DEPS" ${ARGN})
  # halbrook_test_env (tests/support/TestEnvironment.cpp, compiled once) sets
  # the headless SDL drivers before main: a list of variables cannot pass
  # through gtest_discover_tests' PROPERTIES (it splits every ";"), so only
  # the first of them used to arrive.
  add_executable(${name} ${A_SOURCES} ${A_SOLO})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${HALBROOK_WARNINGS})
  # Compiled as position-independent executables by the compiler's default,
  # as halbrook_test_env is: the flags must match for its precompiled header.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_libraries(${name} PRIVATE halbrook_test_env)
  if(HALBROOK_PCH)
    target_precompile_headers(${name} REUSE_FROM halbrook_test_env)
  endif()
  halbrook_unity(${name})
  if(A_SOLO)
    set_source_files_properties(${A_SOLO} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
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
  halbrook_unity(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  halbrook_program(${name})
  set_property(GLOBAL APPEND PROPERTY HALBROOK_FUZZ_TARGETS ${name})
endfunction()
