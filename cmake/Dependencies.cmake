# Every dependency is a Debian package installed by scripts/install-deps.
find_package(PkgConfig REQUIRED)

find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(holdout::tweeny INTERFACE IMPORTED)
target_include_directories(holdout::tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

# Window, GL and UI drawing: used by engine/render only.
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Fight services. Debian's Bullet CMake config gives a relative include path, so pkg-config it is.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast ships neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIB DetourTileCache REQUIRED)
find_library(LZ4_LIB lz4 REQUIRED)
add_library(holdout::recast INTERFACE IMPORTED)
target_include_directories(holdout::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(holdout::recast INTERFACE
    ${DETOUR_TILECACHE_LIB} ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB} ${LZ4_LIB})

if(HOLDOUT_BUILD_TESTS)
    find_package(GTest CONFIG REQUIRED)
endif()
if(HOLDOUT_BUILD_BENCH)
    find_package(benchmark CONFIG REQUIRED)
endif()
