# The screens' images, compiled in under ":/images/<name>.svg".
#
# - resources/images/**/*.svg and *.png are taken as they are, under their file name.
# - The main screen's buttons are drawn once per language and state from the templates
#   resources/images/main/<button>.svg.in and the texts and colours of labels.json, into
#   <build>/resources/images/<button>_<language>[_down].svg (for example
#   main_btn_apg_ko_down.svg); the string tables name them by language.
# - The backgrounds of the two report pages are drawn once per language from the templates
#   resources/images/print/<page>.svg.in, whose @KEY@ placeholders take the texts of that
#   language's string table (@TYPE_n@: "IDS_TYPE_DEF" with the number n), into
#   <build>/resources/images/unfitted/<page>_<language>.svg; at build time
#   tessarin-fit-captions (tools/) then fits each caption into the room the template gives it
#   (wrapped or made smaller) with the font that draws it, into
#   <build>/resources/images/<page>_<language>.svg; "print_apg" and "print_hrv" name them.
set(TESSARIN_IMAGE_SOURCES ${PROJECT_SOURCE_DIR}/resources/images)
set(TESSARIN_IMAGE_BUILD ${PROJECT_BINARY_DIR}/resources/images)

function(tessarin_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets, in the caller, one variable per member of the JSON object `json` (texts only).
function(tessarin_set_from_json json)
    string(JSON count LENGTH "${json}")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON key MEMBER "${json}" ${i})
        string(JSON value GET "${json}" ${key})
        tessarin_xml_escape(value "${value}")
        set(${key} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

function(tessarin_main_button_images out)
    set(labels_file ${TESSARIN_IMAGE_SOURCES}/main/labels.json)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${labels_file})
    file(READ ${labels_file} labels)
    string(JSON languages GET "${labels}" languages)
    string(JSON states GET "${labels}" states)
    string(JSON language_count LENGTH "${languages}")
    math(EXPR last_language "${language_count} - 1")
    set(generated "")
    foreach(li RANGE ${last_language})
        string(JSON LANGUAGE MEMBER "${languages}" ${li})
        string(JSON texts GET "${languages}" ${LANGUAGE})
        string(TOLOWER "${LANGUAGE}" suffix)
        string(REPLACE "-" "_" suffix "${suffix}")
        foreach(STATE normal down)
            string(JSON colours GET "${states}" ${STATE})
            tessarin_set_from_json("${colours}")
            tessarin_set_from_json("${texts}")
            set(state_suffix "")
            if(STATE STREQUAL "down")
                set(state_suffix "_down")
            endif()
            foreach(button apg hrv setup exit)
                string(JSON LABEL GET "${texts}" ${button})
                tessarin_xml_escape(LABEL "${LABEL}")
                string(JSON CAPTION ERROR_VARIABLE no_caption GET "${texts}" ${button}_caption)
                if(no_caption)
                    set(CAPTION "")
                endif()
                tessarin_xml_escape(CAPTION "${CAPTION}")
                set(name main_btn_${button}_${suffix}${state_suffix})
                configure_file(${TESSARIN_IMAGE_SOURCES}/main/main_btn_${button}.svg.in
                               ${TESSARIN_IMAGE_BUILD}/${name}.svg @ONLY)
                list(APPEND generated ${TESSARIN_IMAGE_BUILD}/${name}.svg)
            endforeach()
        endforeach()
    endforeach()
    set(${out} ${generated} PARENT_SCOPE)
endfunction()

function(tessarin_print_backgrounds out)
    set(generated "")
    foreach(page print_apg print_hrv)
        set(template ${TESSARIN_IMAGE_SOURCES}/print/${page}.svg.in)
        file(READ ${template} template_text)
        string(REGEX MATCHALL "@[A-Za-z0-9_]+@" placeholders "${template_text}")
        list(REMOVE_DUPLICATES placeholders)
        foreach(LANGUAGE ko en zh-Hans ja de)
            set(table_file ${PROJECT_SOURCE_DIR}/resources/${LANGUAGE}.lproj/Localizable.json)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template} ${table_file})
            file(READ ${table_file} table)
            foreach(placeholder ${placeholders})
                string(REGEX REPLACE "^@(.*)@$" "\\1" key "${placeholder}")
                if(key STREQUAL "LANGUAGE")
                    continue()
                elseif(key MATCHES "^TYPE_([0-9])$")
                    string(JSON text GET "${table}" IDS_TYPE_DEF)
                    string(REPLACE "%d" "${CMAKE_MATCH_1}" text "${text}")
                else()
                    string(JSON text GET "${table}" ${key})
                endif()
                tessarin_xml_escape(text "${text}")
                set(${key} "${text}")
            endforeach()
            string(TOLOWER "${LANGUAGE}" suffix)
            string(REPLACE "-" "_" suffix "${suffix}")
            set(unfitted ${TESSARIN_IMAGE_BUILD}/unfitted/${page}_${suffix}.svg)
            set(fitted ${TESSARIN_IMAGE_BUILD}/${page}_${suffix}.svg)
            configure_file(${template} ${unfitted} @ONLY)
            add_custom_command(
                OUTPUT ${fitted}
                COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                        $<TARGET_FILE:tessarin-fit-captions> ${unfitted} ${fitted}
                DEPENDS tessarin-fit-captions ${unfitted}
                COMMENT "Fitting the captions of ${page}_${suffix}.svg"
                VERBATIM)
            list(APPEND generated ${fitted})
        endforeach()
    endforeach()
    set(${out} ${generated} PARENT_SCOPE)
endfunction()

function(tessarin_add_screen_images target)
    file(GLOB_RECURSE drawn CONFIGURE_DEPENDS ${TESSARIN_IMAGE_SOURCES}/*.svg ${TESSARIN_IMAGE_SOURCES}/*.png)
    foreach(file ${drawn})
        get_filename_component(name ${file} NAME)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    tessarin_main_button_images(buttons)
    tessarin_print_backgrounds(backgrounds)
    qt_add_resources(${target} tessarin_screen_images PREFIX /images BASE ${TESSARIN_IMAGE_SOURCES} FILES ${drawn})
    qt_add_resources(${target} tessarin_button_images PREFIX /images BASE ${TESSARIN_IMAGE_BUILD}
                     FILES ${buttons} ${backgrounds})
endfunction()
