# Installs the build tree into a throw-away DESTDIR under a prefix that is not the build's, then
# checks the installed files, validates the desktop entry and the AppStream metadata, and runs
# the installed program:  cmake -DBUILD_DIR=<tree> -DWORK_DIR=<folder> -P InstallCheck.cmake
set(prefix /opt/tessarin-check)
set(root ${WORK_DIR}/destdir)
set(installed ${root}${prefix})
file(REMOVE_RECURSE ${root})

function(check_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

check_run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(app_id org.tessarin.Tessarin)
set(expected
    bin/tessarin
    share/applications/${app_id}.desktop
    share/metainfo/${app_id}.metainfo.xml
    share/icons/hicolor/scalable/apps/${app_id}.svg
    share/icons/hicolor/256x256/apps/${app_id}.png
    share/tessarin/fonts/NotoSansCJK-Regular.ttc
    share/tessarin/fonts/NotoSansCJK-Bold.ttc
    share/tessarin/fonts/LICENSE.txt)
foreach(language ko en zh_hans ja de)
    foreach(guide reading_guide op_manual)
        list(APPEND expected share/tessarin/guides/${guide}_${language}.pdf)
    endforeach()
endforeach()
foreach(file ${expected})
    if(NOT EXISTS ${installed}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The font copies go out with their licence and copyright notice (SIL Open Font License,
# condition 2), and say what was changed in them.
file(READ ${installed}/share/tessarin/fonts/LICENSE.txt font_licence)
foreach(part "SIL OPEN FONT LICENSE Version 1.1" "Copyright notice:\n© " "Adobe" "U+2E80-U+2FDF")
    string(FIND "${font_licence}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "share/tessarin/fonts/LICENSE.txt does not hold \"${part}\"")
    endif()
endforeach()

# Nothing outside the prefix, and nothing of the developer tools or tests.
file(GLOB_RECURSE everything LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
foreach(file ${everything})
    if(NOT file MATCHES "^opt/tessarin-check/")
        message(FATAL_ERROR "installed outside the prefix: ${file}")
    endif()
endforeach()
file(GLOB tools ${installed}/bin/*)
list(LENGTH tools tool_count)
if(NOT tool_count EQUAL 1)
    message(FATAL_ERROR "bin/ should hold only tessarin: ${tools}")
endif()

# The PNG's header says 256 x 256 (width and height are the big-endian words at bytes 16..23).
file(READ ${installed}/share/icons/hicolor/256x256/apps/${app_id}.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000010000000100")
    message(FATAL_ERROR "the PNG icon is not 256 x 256: ${size}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
    message(FATAL_ERROR "desktop-file-validate or appstreamcli missing (packages desktop-file-utils, appstream)")
endif()
check_run(${DESKTOP_FILE_VALIDATE} ${installed}/share/applications/${app_id}.desktop)
if(NOT run_output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate complains:\n${run_output}")
endif()
check_run(${APPSTREAMCLI} validate --no-net --pedantic ${installed}/share/metainfo/${app_id}.metainfo.xml)

# The installed program runs, and finds its guides from where it is installed.
check_run(${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${installed}/bin/tessarin --version)
if(NOT run_output MATCHES "^Tessarin [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "unexpected --version output: ${run_output}")
endif()
check_run(${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${installed}/bin/tessarin --help)
string(FIND "${run_output}" "guides: ${installed}/share/tessarin/guides\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "--help does not name the installed guides:\n${run_output}")
endif()
file(REMOVE_RECURSE ${root})
