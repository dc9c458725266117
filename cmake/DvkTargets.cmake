# One helper for every target: warnings, Qt text-conversion defines, precompiled Qt headers, test properties.

function(dvk_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                               QT_NO_CAST_FROM_BYTEARRAY)
endfunction()

# dvk_add_library(name [STATIC|SHARED] [PROGRAM] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PCH ...])
#   PROGRAM: link the library into Kalvex7.
#   PCH: precompiled headers (default: the QtCore headers every library uses).
function(dvk_add_library name)
    cmake_parse_arguments(ARG "STATIC;SHARED;PROGRAM" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;PCH" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
        set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                                                 CXX_VISIBILITY_PRESET default)
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    dvk_set_warnings(${name})
    if(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    else()
        target_precompile_headers(${name} PRIVATE <QtCore/QString> <QtCore/QByteArray> <QtCore/QList>
                                  <vector> <string> <memory>)
    endif()
    if(ARG_PROGRAM)
        set_property(GLOBAL APPEND PROPERTY DVK_PROGRAM_LIBS ${name})
    endif()
endfunction()

# dvk_add_test(name SOURCES ... LIBS ... [GUI] [TIMEOUT s] [LABELS ...])
#   One GoogleTest binary; GUI tests run on Qt's offscreen platform.
function(dvk_add_test name)
    cmake_parse_arguments(ARG "GUI" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} dvk_test_main GTest::gtest GTest::gmock Threads::Threads)
    target_compile_definitions(${name} PRIVATE DVK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                               DVK_BINARY_DIR="${CMAKE_BINARY_DIR}")
    dvk_set_warnings(${name})
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QtCore/QString> <vector> <string>)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}"
                                                LABELS "${ARG_LABELS}")
        return()
    endif()
    # A long binary runs as several ctest entries, each a shard of its tests, so ctest -j runs them
    # side by side (each test runs in exactly one shard).
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(i RANGE ${last})
        add_test(NAME ${name}_${i} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}_${i} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
            ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
endfunction()
