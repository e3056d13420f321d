# GoogleTest for both builds: the system library natively, Debian's sources compiled with em++.
if(EMSCRIPTEN)
    set(GTEST_SRC /usr/src/googletest/googletest)
    add_library(zorpa_gtest STATIC ${GTEST_SRC}/src/gtest-all.cc ${GTEST_SRC}/src/gtest_main.cc)
    target_include_directories(zorpa_gtest SYSTEM PUBLIC ${GTEST_SRC}/include PRIVATE ${GTEST_SRC})
    target_compile_definitions(zorpa_gtest PUBLIC GTEST_HAS_PTHREAD=0 GTEST_HAS_EXCEPTIONS=0)
    target_compile_options(zorpa_gtest PRIVATE -w)
    add_library(GTest::gtest_main ALIAS zorpa_gtest)
else()
    find_package(GTest REQUIRED)
endif()

# Every test program registers with CTest (`ctest --preset native`, `asan`, `wasm`): natively one
# test per GoogleTest case, listed when ctest runs; in the browser build one test per program.
enable_testing()
include(GoogleTest)
find_program(ZORPA_TEST_NODE node REQUIRED)
# unit_tests builds every test program and nothing else (the asan preset builds just that).
add_custom_target(unit_tests)

# One test program per folder of the engine; under emscripten it runs in Node with the host's files.
function(zorpa_test_suite name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    zorpa_include_folder(${name} PRIVATE tests)
    # GoogleTest and the JSON library are parsed once per program instead of once per file.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <string>
        <vector> <optional> <memory>)
    target_compile_definitions(${name} PRIVATE ZORPA_TEST_DATA_DIR="${CMAKE_BINARY_DIR}/test-data")
    if(EMSCRIPTEN)
        target_link_options(${name} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
            -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 --bind)
        add_test(NAME ${name} COMMAND ${ZORPA_TEST_NODE} --stack-size=4000 $<TARGET_FILE:${name}>
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    else()
        # The cases of one program share its fixtures' folders, so they never run at once.
        gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            DISCOVERY_MODE PRE_TEST PROPERTIES RESOURCE_LOCK ${name})
    endif()
    add_dependencies(unit_tests ${name})
endfunction()
