# Fails when a source file does not follow .clang-format. Run as:
# cmake -DCLANG_FORMAT=clang-format -DROOT=<checkout> -P format.cmake
# Reformat with: clang-format -i <file> (the message lists the files).
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(files "")
foreach(folder src tests bench fuzz tools)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  list(APPEND files ${found})
endforeach()
# One run for the whole tree; only when it finds a fault is each file asked,
# to name it.
execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${files}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
list(LENGTH files count)
if(result EQUAL 0)
  message(STATUS "${count} files follow .clang-format")
  return()
endif()
set(faults "")
foreach(file IN LISTS files)
  execute_process(COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror "${file}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    string(APPEND faults "  ${name}\n")
  endif()
endforeach()
message(FATAL_ERROR "Not formatted as .clang-format says (clang-format -i FILE):\n${faults}")
