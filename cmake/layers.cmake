# The layers of the program, lowest first. Code in a layer sees its own folders and those of
# the layers below it, never one above: the build gives each target an include folder that
# holds links to exactly those folders, and check_layers.cmake reads every include.
set(OLFACTRA_LAYERS platform frame data game app)
set(OLFACTRA_LAYER_platform platform)
set(OLFACTRA_LAYER_frame frame)
set(OLFACTRA_LAYER_data data)
set(OLFACTRA_LAYER_game core ui tools services)
set(OLFACTRA_LAYER_app app)

# Folders outside the layers, each with the layer whose view it gets; on top of that view a
# folder also sees itself, and every test folder sees tests/support.
set(OLFACTRA_FOLDER_VIEWS
  bench=game
  fuzz=game
  tests/support=game
  tests/platform=platform
  tests/frame=frame
  tests/data=data
  tests/game=game
  tests/integration=game)

# Every folder an include may start with.
set(OLFACTRA_FOLDERS platform frame data core ui tools services app bench fuzz tests/support
  tests/platform tests/frame tests/data tests/game tests/integration)

# The folders a layer sees: its own and those of every layer below it.
function(olfactra_layer_view layer out)
  list(FIND OLFACTRA_LAYERS ${layer} top)
  if(top LESS 0)
    message(FATAL_ERROR "no layer named \"${layer}\"")
  endif()
  set(folders)
  foreach(i RANGE ${top})
    list(GET OLFACTRA_LAYERS ${i} name)
    list(APPEND folders ${OLFACTRA_LAYER_${name}})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The layer a folder belongs to, or whose view it gets.
function(olfactra_folder_layer folder out)
  foreach(layer IN LISTS OLFACTRA_LAYERS)
    if(folder IN_LIST OLFACTRA_LAYER_${layer})
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(pair IN LISTS OLFACTRA_FOLDER_VIEWS)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    if(name STREQUAL folder)
      list(GET pair 1 layer)
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the folder \"${folder}\" has no layer")
endfunction()

# The folders code in `folder` may include from.
function(olfactra_folder_view folder out)
  olfactra_folder_layer(${folder} layer)
  olfactra_layer_view(${layer} folders)
  list(APPEND folders ${folder})
  if(folder MATCHES "^tests/")
    list(APPEND folders tests/support)
  endif()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
