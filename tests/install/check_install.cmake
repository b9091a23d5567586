# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a fresh prefix and checks that every file lands where the freedesktop
# conventions look for it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  bin/zyklotag
  libexec/zyklotag/zyklotag-gui
  libexec/zyklotag/zyklotag-ics
  share/applications/de.zyklotag.Zyklotag.desktop
  share/metainfo/de.zyklotag.Zyklotag.metainfo.xml
  share/icons/hicolor/256x256/apps/de.zyklotag.Zyklotag.png
  share/icons/hicolor/scalable/apps/de.zyklotag.Zyklotag.svg
  share/man/man1/zyklotag.1.gz
  share/doc/zyklotag/copyright
  share/doc/zyklotag/changelog.gz
)
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "unexpected install tree:\n  ${installed}\nexpected:\n  ${expected}")
endif()

foreach(program bin/zyklotag libexec/zyklotag/zyklotag-gui libexec/zyklotag/zyklotag-ics)
  execute_process(COMMAND test -x ${PREFIX}/${program} RESULT_VARIABLE not_executable)
  if(not_executable)
    message(FATAL_ERROR "${program} is not executable")
  endif()
endforeach()

# The installed launcher finds the installed program with the window: a picture goes through it.
set(picture ${PREFIX}-kurven.png)
file(REMOVE ${picture})
execute_process(COMMAND ${PREFIX}/bin/zyklotag --birth 03.08.1960 --end 31.12.2999 --initials KM --chart ${picture}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${picture})
  message(FATAL_ERROR "the installed zyklotag drew no picture (exit ${result}): ${errors}")
endif()
file(READ ${picture} signature LIMIT 8 HEX)
file(REMOVE ${picture})
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the installed zyklotag's picture is no PNG: ${signature}")
endif()

# A line with --ics goes through the installed run with the export.
set(events ${PREFIX}-termine.ics)
file(REMOVE ${events})
execute_process(COMMAND ${PREFIX}/bin/zyklotag --birth 03.08.1960 --end 31.12.2999 --initials KM --ics ${events}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS ${events})
  message(FATAL_ERROR "the installed zyklotag wrote no iCalendar file (exit ${result}): ${errors}")
endif()
file(READ ${events} head LIMIT 32)
file(REMOVE ${events})
string(FIND "${head}" "BEGIN:VCALENDAR" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the installed zyklotag's iCalendar file starts with: ${head}")
endif()

# The launcher loads QtCore and the C and C++ libraries, nothing that only some runs use.
execute_process(COMMAND readelf -d ${PREFIX}/bin/zyklotag OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
if(NOT result EQUAL 0 OR NOT needed MATCHES "libQt6Core")
  message(FATAL_ERROR "readelf -d of the launcher failed or names no QtCore (${result}): ${needed}")
endif()
foreach(library libical libgcrypt libacl libQt6Gui libQt6Widgets)
  if(needed MATCHES "${library}")
    message(FATAL_ERROR "the launcher loads ${library}: ${needed}")
  endif()
endforeach()

# The desktop entry starts the installed program by name and shows the installed icon.
file(STRINGS ${PREFIX}/share/applications/de.zyklotag.Zyklotag.desktop entry)
foreach(line "Exec=zyklotag" "Icon=de.zyklotag.Zyklotag")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()

# The PNG must be the 256 x 256 size its folder promises: width and height sit at bytes 16..23.
file(READ ${PREFIX}/share/icons/hicolor/256x256/apps/de.zyklotag.Zyklotag.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000010000000100")
  message(FATAL_ERROR "icon is not 256 x 256: ${size}")
endif()
