# The include check itself: on a small tree with an upward include, an include that climbs
# out with "..", code in a folder of no layer, and includes that are fine, it must fail and
# name exactly the three bad files.
# Run: cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/platform/core/math.h "#include <vector>\n#include \"platform/core/log.h\"\n")
file(WRITE ${WORK}/platform/core/engine.cpp "#include \"core/game.h\"\n")
file(WRITE ${WORK}/frame/utils.cpp "#include \"../platform/core/math.h\"\n")
file(WRITE ${WORK}/core/game.h "#include \"platform/core/math.h\"\n#include \"ui/ui_manager.h\"\n")
file(WRITE ${WORK}/tests/platform/math_test.cpp "#include \"tests/support/test_support.h\"\n")
file(WRITE ${WORK}/web/page.cpp "#include \"platform/core/math.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with an upward include:\n${out}")
endif()
foreach(expected
    "platform/core/engine.cpp: includes \"core/game.h\", but platform/ sees only platform"
    "frame/utils.cpp: \"../platform/core/math.h\" climbs out of its folder"
    "web/page.cpp: its folder is in no layer"
    "3 include(s) or file(s) break the layers")
  string(FIND "${out}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not say: ${expected}\nIt said:\n${out}")
  endif()
endforeach()
foreach(fine "platform/core/math.h:" "core/game.h:" "tests/platform/math_test.cpp:")
  string(FIND "${out}" "${fine}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "the check faulted a fine include (${fine}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
