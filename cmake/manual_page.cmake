# Manual pages are written in scdoc and made into gzip-compressed roff at build time.
include_guard(GLOBAL)
include(GNUInstallDirs)
find_program(ZORPA_SCDOC scdoc REQUIRED)

# zorpa_manual_page(NAME.SECTION.scd): builds NAME.SECTION.gz with `all` and installs it.
function(zorpa_manual_page source)
    get_filename_component(page ${source} NAME_WLE)
    string(REGEX MATCH "[0-9]$" section ${page})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    add_custom_command(
        OUTPUT ${output}
        COMMAND sh -c "\"$0\" <\"$1\" | gzip -9n >\"$2\"" ${ZORPA_SCDOC}
                ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${output}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
        COMMENT "Writing the manual page ${page}"
        VERBATIM)
    add_custom_target(${page}-manual ALL DEPENDS ${output})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
