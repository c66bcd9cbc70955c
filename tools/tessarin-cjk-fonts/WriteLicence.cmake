# Writes the licence file that goes beside the font copies: the fonts' own copyright notices
# (name ID 0, read from the copies by the tool), what was changed (CharacterMaps.h says
# why), and the SIL Open Font License, whose condition 2 asks that every copy carries both.
#   cmake -DTOOL=<tessarin-cjk-fonts> -DCOPIES=<copy.ttc|...> -DFAMILIES=<family|...>
#         -DLICENCE=<OFL.txt> -DOUTPUT=<LICENSE.txt> -P WriteLicence.cmake
# (lists joined with '|', which a custom command passes on as one argument)
string(REPLACE "|" ";" COPIES "${COPIES}")
string(REPLACE "|" ";" FAMILIES "${FAMILIES}")
set(notices "")
set(files "")
foreach(copy ${COPIES})
    execute_process(COMMAND ${TOOL} --notice ${copy} RESULT_VARIABLE rc OUTPUT_VARIABLE notice ERROR_VARIABLE error)
    if(NOT rc EQUAL 0 OR notice STREQUAL "")
        message(FATAL_ERROR "no copyright notice read from ${copy}: ${error}")
    endif()
    string(FIND "${notices}" "${notice}" known)
    if(known EQUAL -1)
        string(APPEND notices "${notice}")
    endif()
    get_filename_component(name ${copy} NAME)
    list(APPEND files ${name})
endforeach()
list(JOIN files " and " files)
list(JOIN FAMILIES ", " families)
file(READ ${LICENCE} licence)

set(text "${files} in this folder
are modified copies of the Noto Sans CJK collections of the same names.

Copyright notice:
${notices}Reserved Font Name: \"Source\" (named in the licence of the original Noto Sans CJK); the
copies keep the original family names, which do not use it.

Changed: the copies hold only the faces
    ${families}
Their character maps (the 'cmap' table's format 4 and format 12 subtables) were changed to
leave out U+2E80-U+2FDF, the CJK radicals and the Kangxi radicals, and, where several
characters share one glyph, all but the one that text writes for it (for example U+2012
beside U+2013, U+2027 beside U+30FB, U+301C beside U+FF5E). Every other table is the
original's.

The fonts, original and modified, are licensed under the SIL Open Font License, Version 1.1:

${licence}")

# Written whole under another name and renamed, so that an interrupted build leaves no half file.
file(WRITE ${OUTPUT}.partial "${text}")
file(RENAME ${OUTPUT}.partial ${OUTPUT})
