# Fails with every `#include "../..."` (or <../...>) found in the sources under ROOT/src and
# ROOT/tools, one per line as file:line: text.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${ROOT} ${source})
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "relative includes (include folder-qualified from src/ instead):${found}")
endif()
