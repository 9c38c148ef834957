# Shared build helpers: one static library per area, one test binary per library.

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
# One gtest binary from every .cpp under DIR; each test case is its own CTest test. A road/
# subfolder holds tests that start real programs: they are a binary of their own (label road).
function(brivan_tests name)
    cmake_parse_arguments(ARG "" "LABEL;DIR" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    if(NOT ARG_DIR MATCHES "/road$")
        list(FILTER sources EXCLUDE REGEX "^${ARG_DIR}/road/")
    endif()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${ARG_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest)
    target_compile_definitions(${name} PRIVATE BRIVAN_TEST_DATA="${ARG_DIR}/data")
    brivan_warnings(${name})
    # The headless environment comes from the test entry (TestMain.cpp) and the time-out from
    # scripts/test: list-valued properties do not survive test discovery.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${ARG_LABEL})
endfunction()
