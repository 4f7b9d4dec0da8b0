# The browser build's program: keelguard.js + keelguard.wasm + keelguard.data (content and fonts),
# loaded by the page shell in web/ (scripts/build-web.sh puts them together in web-build/).
add_executable(keelguard src/main/web_main.cpp src/main/WebHost.cpp)
set_target_properties(keelguard PROPERTIES SUFFIX ".js")
target_compile_options(keelguard PRIVATE ${KG_WARNINGS})
target_link_libraries(keelguard PRIVATE kg_game)
target_link_options(keelguard PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  --emit-symbol-map
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
