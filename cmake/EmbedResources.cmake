# navlore_embed(<target> <symbol> <file>): compiles <file> into <target> as
#   extern const std::string_view <symbol>;  (namespace navlore::res)
# so the resource script and the name tables ship inside the executable.
function(navlore_embed target symbol file)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
                -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
        DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
