# Every folder of src/ is a layer built as a target of its own, and a folder may include only
# from the folders its targets link to, directly or through what those pass on to their users.
# So the links below are the one list of allowed arrows: rummage_write_layers hands them to the
# include check (scripts/layer-includes.sh) that the tests run.

# Target holds the code of src/Folder; a folder may have more than one (a library and a program).
function(rummage_layer folder target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set_property(GLOBAL APPEND PROPERTY RUMMAGE_LAYER_TARGETS ${target})
    set_property(TARGET ${target} PROPERTY RUMMAGE_LAYER ${folder})
endfunction()

# The layer targets whose headers target's code may include: its own links of every kind, then
# what each of those passes on. A PRIVATE link of a static library is passed on only for the
# linker, as $<LINK_ONLY:...>, which is no target name and so is not followed.
function(rummage_reachable target out)
    get_property(layers GLOBAL PROPERTY RUMMAGE_LAYER_TARGETS)
    get_target_property(queue ${target} LINK_LIBRARIES)
    set(reached "")
    while(queue)
        list(POP_FRONT queue next)
        if(NOT next IN_LIST layers OR next IN_LIST reached)
            continue()
        endif()
        list(APPEND reached ${next})
        get_target_property(passed ${next} INTERFACE_LINK_LIBRARIES)
        if(passed)
            list(APPEND queue ${passed})
        endif()
    endwhile()
    set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Writes one line per folder: "folder: the folders it may include from".
function(rummage_write_layers file)
    get_property(targets GLOBAL PROPERTY RUMMAGE_LAYER_TARGETS)
    set(folders "")
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} RUMMAGE_LAYER)
        list(APPEND folders ${folder})
        rummage_reachable(${target} reached)
        foreach(below IN LISTS reached)
            get_target_property(below_folder ${below} RUMMAGE_LAYER)
            list(APPEND reach_${folder} ${below_folder})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(SORT folders)
    set(text "")
    foreach(folder IN LISTS folders)
        set(reach ${reach_${folder}})
        if(reach)
            list(REMOVE_DUPLICATES reach)
            list(REMOVE_ITEM reach ${folder})
            list(SORT reach)
        endif()
        list(JOIN reach " " reach)
        string(APPEND text "${folder}: ${reach}\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()
