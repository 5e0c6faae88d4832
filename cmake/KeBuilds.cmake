# KE is one source built for three systems: Linux, Windows, DOS. The build is chosen when a
# program is linked: build_rules/build.cpp is the only source compiled per build, everything
# else is compiled once. A program takes the native build unless its KE_BUILD property names
# another (linux, windows or dos); the tests and fuzz targets link every build's copy in turn
# (ke_build_test).
set(KE_BUILD_NAMES linux windows dos)
if(WIN32)
    set(KE_NATIVE_BUILD_NAME windows)
elseif(KE_DOS)
    set(KE_NATIVE_BUILD_NAME dos)
else()
    set(KE_NATIVE_BUILD_NAME linux)
endif()
if(KE_TESTS OR KE_FUZZ)
    set(KE_BUILT_BUILDS ${KE_BUILD_NAMES})
else()
    set(KE_BUILT_BUILDS ${KE_NATIVE_BUILD_NAME})
endif()

# ke_gcc_restrict_false_positive(<sources...>)
# GCC 12 at -O3 reports an overlapping memcpy inside std::string's inlined insert and
# concatenation (-Wrestrict, GCC bugs 105329 and 105651) where the two strings cannot overlap.
# The warning is switched off for the named files of the calling directory only, and only for GCC.
function(ke_gcc_restrict_false_positive)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
    endif()
endfunction()
