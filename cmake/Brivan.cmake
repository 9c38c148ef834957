# Shared build helpers: one static library per area, one test binary per library.

set(BRIVAN_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    QT_QUICK_BACKEND=software
    QT_QUICK_CONTROLS_STYLE=Basic
    BRIVAN_BIN_DIR=${CMAKE_BINARY_DIR}/bin)

function(brivan_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# brivan_library(<name> SOURCES_DIR <dir>... LIBS <libs>...)
# Every .cpp under the given folders belongs to the library; headers sit beside their sources.
function(brivan_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES_DIR;LIBS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_SOURCES_DIR)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${ARG_SOURCES_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    brivan_warnings(${name})
endfunction()

# brivan_tests(<name> LABEL <label> DIR <dir> LIBS <libs>...)
# One gtest binary from every .cpp under DIR; each test case is its own CTest test.
function(brivan_tests name)
    cmake_parse_arguments(ARG "" "LABEL;DIR;TIMEOUT" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${ARG_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest)
    target_compile_definitions(${name} PRIVATE BRIVAN_TEST_DATA="${ARG_DIR}/data")
    brivan_warnings(${name})
    # The environment goes in front of the test command through env: a list-valued ENVIRONMENT
    # property loses every element but the first on its way through gtest discovery (CMake 3.25).
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${BRIVAN_TEST_ENVIRONMENT}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
endfunction()
