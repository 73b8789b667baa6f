# Icon and version information for the Windows programs, included by the
# folder that defines them when building for Windows:
#
#   tanko_windows_resources(TARGET "File description")
#
# The icon is made from packaging/tanko.svg at build time (rsvg-convert from
# librsvg2-bin, icotool from icoutils), the version from the project's.
find_program(TANKO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TANKO_ICOTOOL icotool REQUIRED)

set(TANKO_WINDOWS_ICON ${CMAKE_CURRENT_BINARY_DIR}/tanko.ico)
set(TANKO_WINDOWS_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/tanko.svg)
set(TANKO_WINDOWS_RC_IN ${CMAKE_CURRENT_LIST_DIR}/tanko.rc.in)

function(tanko_windows_resources target description)
  if(NOT TARGET tanko_windows_icon)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
    set(commands)
    set(small)
    foreach(size 16 24 32 48 64 256)
      list(APPEND commands COMMAND ${TANKO_RSVG_CONVERT} -w ${size} -h ${size}
                                  -o ${dir}/${size}.png ${TANKO_WINDOWS_ICON_SVG})
      if(NOT size EQUAL 256)
        list(APPEND small ${dir}/${size}.png)
      endif()
    endforeach()
    # The largest stays PNG inside the icon: as a bitmap it alone takes 256 KB.
    add_custom_command(OUTPUT ${TANKO_WINDOWS_ICON}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      ${commands}
      COMMAND ${TANKO_ICOTOOL} -c -o ${TANKO_WINDOWS_ICON} ${small} -r ${dir}/256.png
      DEPENDS ${TANKO_WINDOWS_ICON_SVG} VERBATIM)
    add_custom_target(tanko_windows_icon DEPENDS ${TANKO_WINDOWS_ICON})
  endif()

  # Windows' version resources take four numbers.
  set(numbers ${PROJECT_VERSION_MAJOR})
  foreach(part MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      string(APPEND numbers ",0")
    else()
      string(APPEND numbers ",${PROJECT_VERSION_${part}}")
    endif()
  endforeach()
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)

  set(TANKO_RC_VERSION_COMMAS ${numbers})
  set(TANKO_RC_DESCRIPTION "${description}")
  set(TANKO_RC_NAME ${target})
  set(TANKO_RC_FILE ${target}.exe)
  set(TANKO_RC_COPYRIGHT "${copyright}")
  set(TANKO_RC_ICON ${TANKO_WINDOWS_ICON})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${TANKO_WINDOWS_RC_IN} ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${TANKO_WINDOWS_ICON})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} tanko_windows_icon)
endfunction()
