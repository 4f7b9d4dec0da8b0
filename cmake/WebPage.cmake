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
  # Less runtime for what the game does not use: no GL error tracking, no extension enabling, no eval,
  # browsers that have WebAssembly exceptions anyway.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_TRACK_ERRORS=0
  -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2
  -sINCOMING_MODULE_JS_API=canvas,instantiateWasm,setStatus,preRun  # the page and the data file give no more
  -sMIN_CHROME_VERSION=95 -sMIN_FIREFOX_VERSION=100 -sMIN_SAFARI_VERSION=150200
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall
  # The size passes again until they find nothing more (1.3 KB gzip), and functions of up to 5
  # instructions inlined where they are called rather than the default 2: 5 KB gzip smaller, and a fifth
  # fewer functions for the browser to compile when they first run (it compiles each then, on the page's
  # thread).
  -sBINARYEN_EXTRA_PASSES=--converge,--always-inline-max-function-size=5
  -lidbfs.js
  --emit-symbol-map
  --closure 1)  # the runtime minified as a whole (a third of the script's download); see below

# The closure compiler minifies the script: npm's, installed with the browser tests' packages by
# scripts/setup.sh, in the version this emscripten was made with. It renames every property that is
# not quoted, so the game's own JavaScript names what the page and the tests share as Module['name'].
find_program(KG_CLOSURE_COMPILER google-closure-compiler PATHS ${CMAKE_SOURCE_DIR}/tests/web/node_modules/.bin
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KG_CLOSURE_COMPILER)
  message(FATAL_ERROR "the closure compiler (tests/web/node_modules/.bin/google-closure-compiler) is missing: run scripts/setup.sh")
endif()
set_property(TARGET keelguard PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${KG_CLOSURE_COMPILER}")

# The fonts, as subsets of Debian's font files: the text font keeps printable ASCII and its kerning (so
# text lays out as on the desktop), the icon font the icons the renderer names (read from its table in
# src/render/Font.cpp, where they are written 0xe... and 0xf... in small letters).
# The page's own words (the loading screen, the prompt to turn a phone upright) are in the same font,
# as WOFF2, which scripts/build-web.sh writes into the page: every small letter and the capitals and
# marks of web/index.html's words (6.5 KB for all of printable ASCII, 2.7 KB so). Other letters, in an
# error's own message, come from the system's font.
find_program(KG_PYFTSUBSET pyftsubset REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/render/Font.cpp KG_ICON_LINES REGEX "0x[ef][0-9a-f][0-9a-f][0-9a-f]")
string(REGEX MATCHALL "0x[ef][0-9a-f][0-9a-f][0-9a-f]" KG_ICON_CODES "${KG_ICON_LINES}")
string(REPLACE "0x" "U+" KG_ICON_CODES "${KG_ICON_CODES}")
string(REPLACE ";" "," KG_ICON_CODES "${KG_ICON_CODES}")
set(KG_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
add_custom_command(OUTPUT ${KG_WEB_FONTS}/text.ttf ${KG_WEB_FONTS}/icons.ttf ${KG_WEB_FONTS}/page.woff2
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KG_WEB_FONTS}
  COMMAND ${KG_PYFTSUBSET} /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf --unicodes=U+0020-007E,U+00B7,U+00D7,U+2026,U+FFFD
          --layout-features=kern --no-hinting --desubroutinize --output-file=${KG_WEB_FONTS}/text.ttf
  COMMAND ${KG_PYFTSUBSET} /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf --unicodes=U+0020,U+0027,U+002C,U+002E,U+003A,U+0043,U+004B,U+0052,U+0054,U+0061-007A
          --layout-features=kern --no-hinting --desubroutinize --name-IDs= --flavor=woff2
          --output-file=${KG_WEB_FONTS}/page.woff2
  COMMAND ${KG_PYFTSUBSET} /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
          --unicodes=${KG_ICON_CODES} --layout-features= --no-hinting --output-file=${KG_WEB_FONTS}/icons.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/src/render/Font.cpp
  COMMENT "Subsetting the fonts for the browser build")

# The renderer's font atlas, baked from those subsets by its own code at build time (a node tool) and
# packed into the data file: the page downloads neither the icon font nor the baker, and starts
# without baking. Its distances keep 4 of their 8 bits (an edge stands within a third of a pixel of
# where it was, at the bake size, and text is drawn smaller than that): 37 KB gzip against 58 at the
# full bake size, 22 KB at the atlas scales of render/Font.h. Beside it, the text font's measurements
# as the engine layer reads them from the font (glyphs and every kerning pair), which it measures text
# with in the browser: 0.4 KB gzip in the data file instead of the font's 8 KB, and no font reader in
# the wasm.
add_executable(kg_font_bake src/main/font_bake_main.cpp)
target_compile_options(kg_font_bake PRIVATE ${KG_WARNINGS})
target_link_libraries(kg_font_bake PRIVATE kg_render)
target_link_options(kg_font_bake PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
# Plain node (the emulator emcmake sets passes a flag that node 20 refuses); the wasm is compiled at
# once, as node 20's fetch cannot load it from a file path.
find_program(KG_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set_target_properties(kg_font_bake PROPERTIES CROSSCOMPILING_EMULATOR ${KG_NODE})
add_custom_command(OUTPUT ${KG_WEB_FONTS}/atlas.kga ${KG_WEB_FONTS}/text.kgm
  COMMAND kg_font_bake ${KG_WEB_FONTS}/text.ttf ${KG_WEB_FONTS}/icons.ttf ${KG_WEB_FONTS}/atlas.kga 4 ${KG_WEB_FONTS}/text.kgm
  DEPENDS kg_font_bake ${KG_WEB_FONTS}/text.ttf ${KG_WEB_FONTS}/icons.ttf
  COMMENT "Baking the font atlas for the browser build")
add_custom_target(kg_web_fonts DEPENDS ${KG_WEB_FONTS}/text.kgm ${KG_WEB_FONTS}/atlas.kga ${KG_WEB_FONTS}/page.woff2)
add_dependencies(keelguard kg_web_fonts)
target_link_options(keelguard PRIVATE "SHELL:--preload-file ${KG_WEB_FONTS}/text.kgm@${KG_FONT_METRICS}"
                                      "SHELL:--preload-file ${KG_WEB_FONTS}/atlas.kga@${KG_FONT_ATLAS}")
set_property(TARGET keelguard APPEND PROPERTY LINK_DEPENDS ${KG_WEB_FONTS}/text.kgm ${KG_WEB_FONTS}/atlas.kga)

# The content, baked at build time by the game's own reader and checks (a node tool, as the font's) into
# the packed form the browser build reads (app/ContentPacked.cpp): the page carries neither the JSON
# reader of the content nor its checks, and starts without running them. Content that a native start
# refuses fails the build with the same error line.
add_executable(kg_content_bake src/main/content_bake_main.cpp)
target_compile_options(kg_content_bake PRIVATE ${KG_WARNINGS})
target_link_libraries(kg_content_bake PRIVATE kg_game)
target_link_options(kg_content_bake PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
set_target_properties(kg_content_bake PROPERTIES CROSSCOMPILING_EMULATOR ${KG_NODE})
file(GLOB KG_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
set(KG_PACKED_CONTENT ${CMAKE_BINARY_DIR}/content.kgc)
add_custom_command(OUTPUT ${KG_PACKED_CONTENT}
  COMMAND kg_content_bake ${CMAKE_SOURCE_DIR}/content ${KG_PACKED_CONTENT}
  DEPENDS kg_content_bake ${KG_CONTENT_FILES}
  COMMENT "Baking the content for the browser build")
add_custom_target(kg_web_content DEPENDS ${KG_PACKED_CONTENT})
add_dependencies(keelguard kg_web_content)
target_link_options(keelguard PRIVATE "SHELL:--preload-file ${KG_PACKED_CONTENT}@${KG_CONTENT_DIR}/content.kgc")
set_property(TARGET keelguard APPEND PROPERTY LINK_DEPENDS ${KG_PACKED_CONTENT})
