# KE is one source built for three systems. The build is a compile-time constant (KE_BUILD:
# 0 Linux, 1 Windows, 2 DOS). Libraries whose rules or texts differ per build are compiled once
# per build so the tests can check every build's behaviour on this machine.
if(WIN32)
    set(KE_NATIVE_BUILD 1)
else()
    set(KE_NATIVE_BUILD 0)
endif()
set(KE_BUILD_NAMES linux windows dos)

# ke_per_build_library(<name> SOURCES <files...> DEPS <libs...>)
# Creates <name> for the native build and, when tests are built, <name>_linux, <name>_windows
# and <name>_dos. DEPS that are per-build libraries themselves are given by their base name and
# followed per build; others are linked as written.
function(ke_per_build_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PER_BUILD_DEPS" ${ARGN})
    set(builds ${KE_NATIVE_BUILD})
    if(KE_TESTS)
        set(builds 0 1 2)
    endif()
    foreach(b ${builds})
        list(GET KE_BUILD_NAMES ${b} suffix)
        set(target ${name}_${suffix})
        add_library(${target} STATIC ${ARG_SOURCES})
        target_compile_definitions(${target} PUBLIC KE_BUILD=${b})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        foreach(dep ${ARG_PER_BUILD_DEPS})
            target_link_libraries(${target} PUBLIC ${dep}_${suffix})
        endforeach()
    endforeach()
    list(GET KE_BUILD_NAMES ${KE_NATIVE_BUILD} native)
    add_library(${name} ALIAS ${name}_${native})
endfunction()

# ke_gcc_restrict_false_positive(<sources...>)
# GCC 12 at -O3 reports an overlapping memcpy inside std::string's inlined insert and
# concatenation (-Wrestrict, GCC bugs 105329 and 105651) where the two strings cannot overlap.
# The warning is switched off for the named files of the calling directory only, and only for GCC.
function(ke_gcc_restrict_false_positive)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
    endif()
endfunction()
