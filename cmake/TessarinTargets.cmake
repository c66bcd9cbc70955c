# tessarin_precompile_headers(<target> CORE|WIDGETS [TESTS])
# Most of the time a build spends on a source of ours goes to reading Qt's headers again (about
# 3 s of a processor for <QWidget> alone): each target reads them once into a precompiled
# header that every one of its sources starts from. CORE is for targets that see QtCore only,
# WIDGETS for those that see Qt's widgets; TESTS adds GoogleTest and the tests' printers of Qt's
# values. Off with TESSARIN_PRECOMPILED_HEADERS, which every source builds without as well.
set(TESSARIN_PCH_CORE <QByteArray> <QDateTime> <QDir> <QFile> <QList> <QObject> <QString> <QStringList>
    <algorithm> <functional> <memory> <optional> <string> <vector>)
set(TESSARIN_PCH_WIDGETS <QApplication> <QFont> <QLabel> <QPainter> <QWidget>)
function(tessarin_precompile_headers target level)
    if(NOT TESSARIN_PRECOMPILED_HEADERS OR NOT TARGET ${target})
        return()
    endif()
    set(headers ${TESSARIN_PCH_CORE})
    if(level STREQUAL "WIDGETS")
        list(APPEND headers ${TESSARIN_PCH_WIDGETS})
    endif()
    if("TESTS" IN_LIST ARGN)
        list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# tessarin_folder_library(<target> FOLDERS <folder>... LINKS <libs>... [PRECOMPILE CORE|WIDGETS])
# Collects the .cpp/.h files of the given folders (relative to the calling CMakeLists) into
# one static library. A folder that holds no source yet defines no target. Every name in
# LINKS must be a target defined before: a misspelt one stops the configure. PRECOMPILE names
# the Qt headers its sources start from (tessarin_precompile_headers).
function(tessarin_folder_library target)
    cmake_parse_arguments(ARG "" "PRECOMPILE" "FOLDERS;LINKS" ${ARGN})
    set(sources "")
    set(includes "")
    foreach(folder ${ARG_FOLDERS})
        file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND sources ${found})
        get_filename_component(absolute ${folder} ABSOLUTE)
        list(APPEND includes ${absolute})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    tessarin_rerun_moc_on_new_files(${target} "${sources}")
    target_include_directories(${target} PUBLIC ${includes})
    tessarin_require_targets(${target} ${ARG_LINKS})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    if(ARG_PRECOMPILE)
        tessarin_precompile_headers(${target} ${ARG_PRECOMPILE})
    endif()
endfunction()

# tessarin_require_targets(<what> <names>...): stops the configure at the first name that is
# not a target, so that a misspelt link can never drop a library or a test suite quietly.
function(tessarin_require_targets what)
    foreach(name ${ARGN})
        if(NOT TARGET ${name})
            message(FATAL_ERROR "${what}: \"${name}\" in LINKS is not a target")
        endif()
    endforeach()
endfunction()

# AUTOMOC does not notice a header that a re-glob adds to an existing target (its timestamp
# rule has no dependency on the source list), so a changed list drops that timestamp.
function(tessarin_rerun_moc_on_new_files target sources)
    string(REPLACE ";" "\n" listing "${sources}")
    set(listing_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(previous "")
    if(EXISTS ${listing_file})
        file(READ ${listing_file} previous)
    endif()
    if(NOT previous STREQUAL "${listing}\n")
        file(WRITE ${listing_file} "${listing}\n")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
