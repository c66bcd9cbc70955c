# tessarin_folder_library(<target> FOLDERS <folder>... LINKS <libs>...)
# Collects the .cpp/.h files of the given folders (relative to the calling CMakeLists) into
# one static library. A folder that holds no source yet defines no target. Every name in
# LINKS must be a target defined before: a misspelt one stops the configure.
function(tessarin_folder_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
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
