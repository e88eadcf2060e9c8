# Shared build helpers. Every library of ours is declared through ovt_library so that warnings,
# include roots and sanitizer flags are the same everywhere.

set(OVT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Werror)
# GCC 12's optimiser reports false positives from inside libstdc++ (std::string, std::vector)
# at -O2 and above; these four are known to misfire there, so optimised builds leave them out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND OVT_WARNINGS
        $<$<CONFIG:Release,RelWithDebInfo>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
endif()

# ovt_library(NAME DIR <folder> [DEPS <targets...>])
# Builds every .cpp directly inside <folder> (relative to the project root) into a static library.
function(ovt_library name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        # Headers only (so far): an interface library carries the include root and deps.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${OVT_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ovt_test(NAME DIR <folder> DEPS <targets...> [ENV <VAR=value>])
# One GoogleTest binary per test folder; cases are discovered when ctest runs, not at build time.
# ENV takes ONE variable: test discovery re-splits lists, so further ones would be lost. A test
# binary that needs more sets them itself before the library that reads them starts.
function(ovt_test name)
    cmake_parse_arguments(ARG "" "DIR;ENV" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()  # a test folder whose first test is still being written
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${OVT_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} eng_testing GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${ARG_ENV}" TIMEOUT 300)
endfunction()

# Adds every direct subfolder of the current folder that carries its own CMakeLists.txt, in the
# order given, so each subsystem owns its build file.
macro(ovt_add_subdirs)
    foreach(sub ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
            add_subdirectory(${sub})
        endif()
    endforeach()
endmacro()
