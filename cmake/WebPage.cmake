# The browser build's program: keelguard.js + keelguard.wasm + keelguard.data (content and font atlas),
# loaded by the page shell in web/ (scripts/build-web.sh puts them together in web-build/).
add_executable(keelguard src/main/web_main.cpp src/main/WebHost.cpp)
set_target_properties(keelguard PROPERTIES SUFFIX ".js")
target_compile_options(keelguard PRIVATE ${KG_WARNINGS})
target_link_libraries(keelguard PRIVATE kg_game kg_render)
target_link_options(keelguard PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc  # smaller than dlmalloc, and the game allocates little per frame
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  --emit-symbol-map
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")

# The renderer's font atlas, baked by its own code at build time (a node tool) and packed into the data
# file: the page downloads neither the fonts nor the baker, and starts without baking. Its distances
# keep 6 of their 8 bits: a quarter less to download (44 KB gzip against 58), and no edge moves
# by a visible amount.
add_executable(kg_font_bake src/main/font_bake_main.cpp)
target_compile_options(kg_font_bake PRIVATE ${KG_WARNINGS})
target_link_libraries(kg_font_bake PRIVATE kg_render)
target_link_options(kg_font_bake PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
# Plain node (the emulator emcmake sets passes a flag that node 20 refuses); the wasm is compiled at
# once, as node 20's fetch cannot load it from a file path.
find_program(KG_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set_target_properties(kg_font_bake PROPERTIES CROSSCOMPILING_EMULATOR ${KG_NODE})
set(KG_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${KG_WEB_FONTS}/atlas.kga
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KG_WEB_FONTS}
  COMMAND kg_font_bake ${KG_FONT_TEXT} ${KG_FONT_ICONS} ${KG_WEB_FONTS}/atlas.kga 6
  DEPENDS kg_font_bake
  COMMENT "Baking the font atlas for the browser build")
add_custom_target(kg_web_fonts DEPENDS ${KG_WEB_FONTS}/atlas.kga)
add_dependencies(keelguard kg_web_fonts)
target_link_options(keelguard PRIVATE "SHELL:--preload-file ${KG_WEB_FONTS}/atlas.kga@/fonts/atlas.kga")
# The renderer bakes its models at start: built for speed (a little more to download), the rest for size.
target_compile_options(kg_render PRIVATE -O3)
