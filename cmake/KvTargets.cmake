# Headers precompiled for every library and test program (KV_PCH): Qt Core
# and the heavy standard headers, which most sources include and which cost
# more to parse than most of our sources.
set(KV_ENTETES_PRECOMPILES
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QSet> <QString> <QStringList>
  <QVariant>
  <algorithm> <atomic> <cstdint> <functional> <map> <memory> <mutex> <optional> <string> <utility> <vector>)

function(_kv_precompiler target)
  if(KV_PCH)
    target_precompile_headers(${target} PRIVATE ${KV_ENTETES_PRECOMPILES} ${ARGN})
  endif()
endfunction()

# Unity builds of the libraries and test programs: their sources are
# compiled eight at a time, so names in anonymous namespaces must be unique
# across the sources of a target (the build says which when they are not).
function(_kv_unity target)
  if(KV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_UNITY_TAILLE})
    # Types of one source's anonymous namespace seen from another source of the batch.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# kv_add_library(<name> [DEPS <targets>...])
#   One library per folder: every .cpp of the folder and its concern
#   sub-folders (tests/, outils/, fuzz/ and main/ excluded). A sub-folder
#   with a CMakeLists.txt of its own is a library of its own, left out.
#   A folder with no source yet becomes an interface library.
function(kv_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # Relative paths, so that the checkout's own folder names never match.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|outils|fuzz|main)/")
  list(FILTER headers EXCLUDE REGEX "(^|/)(tests|outils|fuzz|main)/")
  file(GLOB_RECURSE propres CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(propre ${propres})
    get_filename_component(dossier ${propre} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dossier}/")
    list(FILTER headers EXCLUDE REGEX "^${dossier}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    _kv_precompiler(${name})
    _kv_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(kv::${name} ALIAS ${name})
endfunction()

# kv_add_tests(<name> [SANS_UNITY] [DEPS <targets>...])
#   One test program per folder: every .cpp of tests/, linked with the
#   folder's library and GoogleTest. CTest runs the whole program as one
#   test named <name>; kv_add_test_group() takes suites out of it into tests
#   of their own (with labels). A test that needs a process of its own
#   starts one itself. SANS_UNITY builds the program source by source.
set(KV_ENVIRONNEMENT_TESTS
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

function(kv_add_tests name)
  if(NOT KV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SANS_UNITY" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    KV_TEST_HELPERS_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  _kv_precompiler(${name}_tests <gtest/gtest.h> <gmock/gmock.h>)
  if(NOT ARG_SANS_UNITY)
    _kv_unity(${name}_tests)
  endif()
  set_property(DIRECTORY PROPERTY KV_GROUPES_${name} "")
  # The whole program, once the groups of the folder are known.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kv_test_programme [[${name}]])")
endfunction()

# kv_add_test_group(<name> <group> FILTER <gtest patterns...> [LABELS <labels...>])
#   The tests of <name>_tests that match the patterns (Suite.Test, * allowed)
#   run as the CTest test <name>_<group>, with the labels, and no longer in
#   the program's main test. Labels name what the tests need outside the
#   program, so that `ctest -LE <label>` leaves them out.
function(kv_add_test_group name groupe)
  if(NOT KV_TESTS OR NOT TARGET ${name}_tests)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "FILTER;LABELS" ${ARGN})
  list(JOIN ARG_FILTER ":" filtre)
  _kv_ajouter_test(${name}_${groupe} ${name}_tests "${filtre}" "${ARG_LABELS}")
  set_property(DIRECTORY APPEND PROPERTY KV_GROUPES_${name} ${ARG_FILTER})
endfunction()

function(_kv_test_programme name)
  get_property(exclus DIRECTORY PROPERTY KV_GROUPES_${name})
  set(filtre "*")
  if(exclus)
    list(JOIN exclus ":" negatifs)
    set(filtre "*:-${negatifs}")
  endif()
  _kv_ajouter_test(${name} ${name}_tests "${filtre}" "")
endfunction()

function(_kv_ajouter_test test programme filtre labels)
  add_test(NAME ${test} COMMAND ${programme} --gtest_brief=1 "--gtest_filter=${filtre}")
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${KV_ENVIRONNEMENT_TESTS}")
  if(labels)
    set_tests_properties(${test} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# kv_add_fuzz(<name> SOURCES <files...> [DEPS <targets...>] [INCLUDES <folders...>])
#   One libFuzzer target (the "fuzz" preset, clang): the sources, linked with
#   the targets and libFuzzer's main. Once built, the target writes its seeds
#   (foundation/fuzz/GrainesFuzz.h) into <build>/fuzz-corpus/<name>;
#   scripts/fuzz.sh runs every target listed in <build>/cibles-fuzz.txt.
function(kv_add_fuzz name)
  if(NOT KV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;INCLUDES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/foundation/fuzz/GrainesFuzz.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARG_INCLUDES)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  endif()
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${corpus}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            KV_FUZZ_ECRIRE_CORPUS=${corpus} $<TARGET_FILE:${name}>
    COMMENT "Seeds of ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KV_CIBLES_FUZZ ${name})
endfunction()

# The list of the fuzz targets, one program a line (for scripts/fuzz.sh).
function(_kv_liste_fuzz)
  get_property(cibles GLOBAL PROPERTY KV_CIBLES_FUZZ)
  set(lignes "")
  foreach(cible IN LISTS cibles)
    string(APPEND lignes "$<TARGET_FILE:${cible}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/cibles-fuzz.txt CONTENT "${lignes}")
endfunction()
