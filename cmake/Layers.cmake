# Layers see only themselves and the layers below them: engine -> framework -> game base -> game
# subsystems -> app (engine_render beside engine, linked by app alone). Sources keep writing includes from
# the repository root ("game/flow/WavesHandler.h"), but a layer's include folder is not the root: it is a
# folder of links under the build tree holding only that layer's source folders. An include of a higher
# layer therefore finds no file and does not compile.

# Links `paths` (relative to the source root) into the include root `name` and gives it to `target`.
function(holdout_layer_root target scope name)
    set(root ${CMAKE_BINARY_DIR}/layers/${name})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(path IN LISTS ARGN)
        get_filename_component(parent ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# The entries of `dir` (relative to the source root), minus those named in EXCLUDE.
function(holdout_entries out dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB _entries RELATIVE ${PROJECT_SOURCE_DIR} LIST_DIRECTORIES true CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${dir}/*)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM _entries ${dir}/${excluded})
    endforeach()
    set(${out} ${_entries} PARENT_SCOPE)
endfunction()
