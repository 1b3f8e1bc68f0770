# Fails with every include that breaks a folder's rule: the engine folders include only those
# below them and no Qt, the folders above see the engine through convert/ (and text/'s
# character facts) alone, export/ and testkit/ stay off Qt, only adapters/hunspell/ sees
# Hunspell, tests/ never includes bench/, bench/ never tests/, and nothing that ships
# includes the test code or the window.
# cmake -DROOT=<source folder> -P includes.cmake
cmake_minimum_required(VERSION 3.25)
set(engine text rules structure smart convert)
set(faults "")

function(check_file file folder allowed qt)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    set(bad "")
    if(NOT qt AND header MATCHES "^Q[A-Za-z]*($|/)")
      set(bad "Qt")
    elseif(header MATCHES "^hunspell/" AND NOT folder STREQUAL "adapters/hunspell")
      set(bad "Hunspell")
    elseif(line MATCHES "\"")
      string(REGEX MATCH "^[^/]+" top "${header}")
      if(top STREQUAL "adapters")
        string(REGEX MATCH "^adapters/[^/]+" top "${header}")
      endif()
      if(header MATCHES "/" AND NOT top IN_LIST allowed)
        set(bad "${top}/")
      endif()
    endif()
    if(bad)
      file(RELATIVE_PATH shown ${ROOT} ${file})
      string(APPEND faults "\n  ${shown}: ${line} (${bad})")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

function(check_folder folder qt)
  set(allowed ${ARGN})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    check_file(${file} ${folder} "${allowed}" ${qt})
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

# Each engine folder includes itself and those below it.
set(below "")
foreach(folder IN LISTS engine)
  list(APPEND below ${folder})
  check_folder(${folder} OFF ${below})
endforeach()
check_folder(adapters/hunspell OFF ${engine} adapters/hunspell)
check_folder(testkit OFF ${engine} testkit)

# Above the engine, code sees it through its facade and the character facts of text/ alone.
set(facade text convert)
check_folder(export OFF ${facade} export)

# The rest of what ships: anything but the test code, and the window only from app/.
set(shipped platform resources files pane dragdrop about cli)
set(everything ${facade} adapters/hunspell export ${shipped})
foreach(folder IN LISTS shipped)
  check_folder(${folder} ON ${everything})
endforeach()
check_folder(app ON ${everything} app)

# Tests and benchmarks share testkit/, never each other's files.
set(outside ${engine} ${everything} app testkit)
check_folder(tests ON ${outside} tests)
check_folder(bench ON ${outside} bench)

if(faults)
  message(FATAL_ERROR "includes against the folders' rules:${faults}")
endif()
