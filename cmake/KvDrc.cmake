# The program's resource-string listing ("DRC") and its default language
# module, written at build time from the RESOURCESTRING declarations of the
# library sources (tests and tools excluded) by platform/outils/GenererDRC.
#
# kv_embed_drc(<target>)
#   embeds the listing in <target> as the Qt resource ":/DRC".
# kv_module_langue_par_defaut(<target> <module file name> <locale>)
#   writes, beside <target>'s executable, the module holding every built-in
#   text and a Config.lng whose "Defaut" line names it.

function(kv_sources_chaines_ressource out)
  set(sources)
  file(GLOB dossiers LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/*)
  foreach(dossier ${dossiers})
    get_filename_component(nom ${dossier} NAME)
    if(IS_DIRECTORY ${dossier} AND EXISTS ${dossier}/CMakeLists.txt AND NOT nom STREQUAL "bench")
      file(GLOB_RECURSE trouves CONFIGURE_DEPENDS ${dossier}/*.h ${dossier}/*.cpp)
      list(FILTER trouves EXCLUDE REGEX "/(tests|outils)/")
      list(APPEND sources ${trouves})
    endif()
  endforeach()
  list(SORT sources)
  set(liste ${CMAKE_BINARY_DIR}/drc/sources.txt)
  list(JOIN sources "\n" texte)
  file(CONFIGURE OUTPUT ${liste} CONTENT "${texte}\n")
  set(${out}_LISTE ${liste} PARENT_SCOPE)
  set(${out}_SOURCES ${sources} PARENT_SCOPE)
endfunction()

function(kv_embed_drc target)
  kv_sources_chaines_ressource(chaines)
  set(dossier ${CMAKE_CURRENT_BINARY_DIR}/drc/${target})
  add_custom_command(
    OUTPUT ${dossier}/DRC
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dossier}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:GenererDRC> --drc ${dossier}/DRC ${chaines_LISTE}
    DEPENDS GenererDRC ${chaines_LISTE} ${chaines_SOURCES}
    COMMENT "Resource-string listing of ${target}"
    VERBATIM)
  qt_add_resources(${target} drc_${target} PREFIX "/" BASE ${dossier} FILES ${dossier}/DRC)
endfunction()

function(kv_module_langue_par_defaut target module locale)
  kv_sources_chaines_ressource(chaines)
  set(sortie $<TARGET_FILE_DIR:${target}>)
  set(fichier ${CMAKE_CURRENT_BINARY_DIR}/drc/${target}/${module})
  add_custom_command(
    OUTPUT ${fichier}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/drc/${target}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:GenererDRC> --module ${fichier} ${locale} ${chaines_LISTE}
    DEPENDS GenererDRC ${chaines_LISTE} ${chaines_SOURCES}
    COMMENT "Default language module of ${target}"
    VERBATIM)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/drc/${target}/Config.lng CONTENT "Defaut=${module}\r\n")
  add_custom_target(${target}_module_langue ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${fichier} ${CMAKE_CURRENT_BINARY_DIR}/drc/${target}/Config.lng ${sortie}
    DEPENDS ${fichier}
    VERBATIM)
  add_dependencies(${target} ${target}_module_langue)
endfunction()
