# The browser build (emscripten). Programs that run under Node (the test executables and the
# command line) reach the real disk through Node's file system, see the process's environment,
# and end with the program's exit code.
set(NAVLORE_NODE_PRE_JS ${PROJECT_SOURCE_DIR}/app/web/node-env.js)

function(navlore_node_program target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
        -sALLOW_MEMORY_GROWTH=1 --pre-js ${NAVLORE_NODE_PRE_JS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${NAVLORE_NODE_PRE_JS})
endfunction()
