# falbrix_install_gzipped(TARGET DESTINATION FILE...): compresses each FILE into the build folder
# as FILE.gz when TARGET is built (part of "all") and installs it into DESTINATION. Manual pages
# and the changelog are installed this way, compressed as Debian wants them: gzip -9n keeps no
# name or time in the file, so the same source gives the same bytes.
find_program(FALBRIX_GZIP gzip REQUIRED)

function(falbrix_install_gzipped target destination)
    set(compressed)
    foreach(source IN LISTS ARGN)
        get_filename_component(name ${source} NAME)
        set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
        add_custom_command(
            OUTPUT ${copy}.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
            COMMAND ${FALBRIX_GZIP} -9nf ${copy}
            DEPENDS ${source}
            COMMENT "Compressing ${name}"
            VERBATIM)
        list(APPEND compressed ${copy}.gz)
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()
