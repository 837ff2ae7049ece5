# Makes localization/ScriptTermTable.h in the build tree from the plain list of
# term keys beside this file (localization/ScriptTermKeys.txt, one key a line).
# Each key becomes one row X(member, "key") of CINDERVALE_SCRIPT_TERMS, from
# which ScriptLocalization's accessors and ScriptTerms' constants are made.
# The member is the key with every "." replaced by "_", cut to 50 characters.
# The list must be in byte order with every key once; a bad line stops the
# configure step with its line number. Sets CINDERVALE_SCRIPT_TERM_INCLUDE_DIR.
set(_terms_list "${CMAKE_SOURCE_DIR}/localization/ScriptTermKeys.txt")
set(_terms_dir "${CMAKE_BINARY_DIR}/generated")
set(_terms_header "${_terms_dir}/localization/ScriptTermTable.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_terms_list}")

if(NOT EXISTS "${_terms_list}")
  message(FATAL_ERROR "The term key list ${_terms_list} is missing.")
endif()
file(STRINGS "${_terms_list}" _terms_lines ENCODING UTF-8)
set(_rows "")
set(_previous "")
set(_members "")
set(_count 0)
set(_line 0)
foreach(_key IN LISTS _terms_lines)
  math(EXPR _line "${_line} + 1")
  if(_key STREQUAL "")
    message(FATAL_ERROR "${_terms_list}:${_line}: empty line; every line holds one key.")
  endif()
  if(NOT _key MATCHES "^[A-Za-z_][A-Za-z0-9_.]*$")
    message(FATAL_ERROR "${_terms_list}:${_line}: '${_key}' is not a key: use ASCII letters, digits, '_' and '.' only, "
                        "starting with a letter or '_'.")
  endif()
  if(NOT _previous STREQUAL "" AND NOT _previous STRLESS _key)
    message(FATAL_ERROR "${_terms_list}:${_line}: '${_key}' must come after '${_previous}' (byte order, each key once).")
  endif()
  string(REPLACE "." "_" _member "${_key}")
  string(SUBSTRING "${_member}" 0 50 _member)
  list(FIND _members "${_member}" _found)
  if(NOT _found EQUAL -1)
    message(FATAL_ERROR "${_terms_list}:${_line}: '${_key}' makes the member name '${_member}' a second time.")
  endif()
  list(APPEND _members "${_member}")
  string(APPEND _rows " \\\n    X(${_member}, \"${_key}\")")
  set(_previous "${_key}")
  math(EXPR _count "${_count} + 1")
endforeach()

set(_content "#pragma once
// Made by the build from localization/ScriptTermKeys.txt; edit that list, not this file.
//
// X(member, \"key\"): one row per term, in ordinal (byte-by-byte) order of the keys.
// The member is the key with every \".\" replaced by \"_\", cut to its first 50
// characters; the key itself is always whole.
#define CINDERVALE_SCRIPT_TERM_COUNT ${_count}
#define CINDERVALE_SCRIPT_TERMS(X)${_rows}
")
# Rewritten only when the rows change, so an unchanged list rebuilds nothing.
file(WRITE "${_terms_header}.tmp" "${_content}")
configure_file("${_terms_header}.tmp" "${_terms_header}" COPYONLY)
set(CINDERVALE_SCRIPT_TERM_INCLUDE_DIR "${_terms_dir}")
