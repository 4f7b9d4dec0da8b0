# The browser build's program: keelguard.js + keelguard.wasm + keelguard.data (content and fonts),
# loaded by the page shell in web/ (scripts/build-web.sh puts them together in web-build/).
add_executable(keelguard src/main/web_main.cpp src/main/WebHost.cpp)
set_target_properties(keelguard PROPERTIES SUFFIX ".js")
target_compile_options(keelguard PRIVATE ${KG_WARNINGS})
target_link_libraries(keelguard PRIVATE kg_game kg_render)
target_link_options(keelguard PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  --emit-symbol-map
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")

# The renderer, with subsets of its fonts: the text font keeps printable ASCII and its kerning (so text
# lays out as on the desktop), the icon font the icons the renderer names (read from its table in
# src/render/Font.cpp).
find_program(KG_PYFTSUBSET pyftsubset REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/render/Font.cpp KG_ICON_LINES REGEX "0x[eE][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]")
string(REGEX MATCHALL "0x[eE][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]" KG_ICON_CODES "${KG_ICON_LINES}")
string(REPLACE "0x" "U+" KG_ICON_CODES "${KG_ICON_CODES}")
string(REPLACE ";" "," KG_ICON_CODES "${KG_ICON_CODES}")
set(KG_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${KG_WEB_FONTS}/text.ttf ${KG_WEB_FONTS}/icons.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KG_WEB_FONTS}
  COMMAND ${KG_PYFTSUBSET} /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf --unicodes=U+0020-007E,U+00B7,U+00D7,U+2026,U+FFFD
          --layout-features=kern --no-hinting --desubroutinize --output-file=${KG_WEB_FONTS}/text.ttf
  COMMAND ${KG_PYFTSUBSET} /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
          --unicodes=${KG_ICON_CODES} --layout-features= --no-hinting --output-file=${KG_WEB_FONTS}/icons.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/src/render/Font.cpp
  COMMENT "Subsetting the fonts for the browser build")
add_custom_target(kg_web_fonts DEPENDS ${KG_WEB_FONTS}/text.ttf ${KG_WEB_FONTS}/icons.ttf)
add_dependencies(keelguard kg_web_fonts)
target_link_options(keelguard PRIVATE "SHELL:--preload-file ${KG_WEB_FONTS}@/fonts")
set_property(TARGET keelguard APPEND PROPERTY LINK_DEPENDS ${KG_WEB_FONTS}/text.ttf ${KG_WEB_FONTS}/icons.ttf)
# The renderer bakes its font atlas at start, the longest step before the first frame: it is built
# for speed (about 2 KB more, compressed), the rest for size.
target_compile_options(kg_render PRIVATE -O3)
