# Run at every build (cmake -P): writes the source revision and the build's settings into a
# header, rewriting it only when they changed, so a build without a new revision compiles nothing.
#   -DSOURCE_DIR=<checkout> -DOUTPUT=<header> -DBUILD_TYPE=<type> -DCOMPILER=<name and version>
set(revision "unbekannt")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(
        COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty --abbrev=10
        OUTPUT_VARIABLE described
        RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
    if(status EQUAL 0 AND described)
        set(revision ${described})
    endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [[
// Written by cmake/KeRevision.cmake at build time.
#pragma once
inline constexpr const char* SourceRevision = "@revision@";
inline constexpr const char* BuildType = "@BUILD_TYPE@";
inline constexpr const char* BuildCompiler = "@COMPILER@";
]] @ONLY)
