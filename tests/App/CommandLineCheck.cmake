# Runs the tessarin executable as a person would from a terminal and checks its exit code
# and message:  cmake -DTESSARIN=<exe> -DCASE=<version|no-display|bad-display> -P CommandLineCheck.cmake
if(CASE STREQUAL "version")
    execute_process(COMMAND ${TESSARIN} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(expected_rc 0)
    set(expected_text "^Tessarin [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    set(text "${out}")
elseif(CASE STREQUAL "no-display")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                            ${TESSARIN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(expected_rc 1)
    set(expected_text "no display to show the window on")
    set(text "${err}")
elseif(CASE STREQUAL "bad-display")
    # A display that names no running X server: Qt's own abort becomes the same clear error.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM DISPLAY=:7391
                            ${TESSARIN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(expected_rc 1)
    set(expected_text "could not be reached")
    set(text "${err}")
else()
    message(FATAL_ERROR "unknown case ${CASE}")
endif()
if(NOT rc STREQUAL "${expected_rc}")
    message(FATAL_ERROR "${CASE}: exit code ${rc}, expected ${expected_rc}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT text MATCHES "${expected_text}")
    message(FATAL_ERROR "${CASE}: output does not match '${expected_text}'\nstdout: ${out}\nstderr: ${err}")
endif()
