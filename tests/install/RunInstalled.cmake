# Installs the game into a fresh prefix far from the sources and plays a level
# there; then checks that a copy without its content fails with a clear
# message, and that --content-dir points such a copy at content elsewhere.
# Run with -DBUILD=<build tree> -DWORK=<scratch folder>.
string(RANDOM LENGTH 8 tag)
set(prefix "${WORK}/squadforge-install-${tag}")
file(REMOVE_RECURSE "${prefix}")

function(check_run name expect_status expect_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${expect_status}")
    message(FATAL_ERROR "${name}: status ${status}, expected ${expect_status}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expect_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no '${expect_text}' in\n${out}${err}")
  endif()
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(f bin/squadforge share/squadforge/units.json share/squadforge/levels.json)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "the install holds no ${f}")
  endif()
endforeach()

check_run("installed game" 0 "1 levels played"
          "${prefix}/bin/squadforge" --data-dir "${prefix}/data" --levels 1)

# A lone copy of the executable has no content beside it.
set(lone "${prefix}-lone")
file(REMOVE_RECURSE "${lone}")
file(MAKE_DIRECTORY "${lone}/bin")
file(COPY "${prefix}/bin/squadforge" DESTINATION "${lone}/bin")
check_run("lone copy" 1 "squadforge: content error: ${lone}/share/squadforge/economy.json: missing or unreadable"
          "${lone}/bin/squadforge" --data-dir "${lone}/data" --seconds 1)
check_run("lone copy with --content-dir" 0 "scene 'Loader'"
          "${lone}/bin/squadforge" --data-dir "${lone}/data" --seconds 1 --wait-on-terms
          --content-dir "${prefix}/share/squadforge")
file(REMOVE_RECURSE "${prefix}" "${lone}")
