# Fails with the offending lines when a file includes or calls across the layout's rules.
set(bad "")

# Adds the lines of these files that match the pattern to what is refused.
function(refuse pattern)
  foreach(f ${ARGN})
    file(STRINGS ${f} lines REGEX "${pattern}")
    foreach(line ${lines})
      string(APPEND bad "${f}: ${line}\n")
    endforeach()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

foreach(area platform model engine search automation ui)
  file(GLOB_RECURSE files ${SRC}/${area}/*.h ${SRC}/${area}/*.cpp)
  if(area STREQUAL "ui")
    refuse("#include [<\"]app/" ${files})
  else()
    refuse("#include [<\"](ui/|app/|QtWidgets|QApplication|QWidget|QDialog|QMessageBox|QFileDialog)" ${files})
  endif()
endforeach()

# Questions stay on the window side: no core file includes or calls the user-interaction seam
# (ui/user_io.h), and none names a window's translation context, a class of ui/, in a string.
# Core code that must ask in the middle of a run takes a narrow callback from its window.
file(GLOB_RECURSE files ${SRC}/ui/*.h)
set(window_classes "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^class C[A-Za-z0-9_]+")
  foreach(line ${lines})
    string(REGEX REPLACE "^class (C[A-Za-z0-9_]+).*" "\\1" name "${line}")
    list(APPEND window_classes ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES window_classes)
list(JOIN window_classes "|" window_names)
foreach(area platform model engine search automation)
  file(GLOB_RECURSE files ${SRC}/${area}/*.h ${SRC}/${area}/*.cpp)
  refuse("(#include [<\"][^>\"]*user_io\\.h|CUserIO::|\"(${window_names})\")" ${files})
endforeach()

# Operating-system calls live in platform/: no other folder includes a POSIX header.
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
list(FILTER files EXCLUDE REGEX "^${SRC}/platform/")
refuse("#include <(unistd|fcntl|dirent|pwd|grp|pthread|signal|poll|spawn|termios|sys/[a-z_/]+|linux/[a-z_/]+)\\.h>"
       ${files})

# No circles in ui/: windows send signals up to the main window and get narrow interfaces
# down from it, so only the main window's own source knows it.
file(GLOB_RECURSE files ${SRC}/ui/*.h ${SRC}/ui/*.cpp)
list(REMOVE_ITEM files ${SRC}/ui/main_frame.cpp)
refuse("#include [<\"]ui/main_frame.h" ${files})

# The preview window asks for its clean by a signal and the clean commands open it: only they
# know the other, so the two never include each other.
file(GLOB_RECURSE files ${SRC}/ui/preview/*.h ${SRC}/ui/preview/*.cpp)
refuse("#include [<\"]ui/clean_commands.h" ${files})

# The wall clock is read through platform/ (wall_clock.h), beside the file times it is
# compared with: no other folder calls the C library's clocks.
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
list(FILTER files EXCLUDE REGEX "^${SRC}/platform/")
refuse("(clock_gettime|gettimeofday|CLOCK_REALTIME|system_clock::now|(^|[^A-Za-z_.>:])(std::|::)?time\\((nullptr|NULL|0)?\\))" ${files})

if(bad)
  message(FATAL_ERROR "Includes or calls across the layout:\n${bad}")
endif()
