# Every library comes from a Debian package listed in tools/deps.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)

# Header-only packages without a CMake config.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(halbrook_asio INTERFACE)
target_include_directories(halbrook_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(halbrook_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(halbrook_asio INTERFACE Threads::Threads)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(halbrook_tweeny INTERFACE)
target_include_directories(halbrook_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

find_file(HALBROOK_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
# Chinese terms: the glyphs DejaVu lacks come from this font.
find_file(HALBROOK_FALLBACK_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED)

if(HALBROOK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HALBROOK_BENCH)
  find_package(benchmark REQUIRED)
endif()
