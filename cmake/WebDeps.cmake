# The browser build's outside libraries are header-only, read from Debian's packages: stb, and of
# nlohmann-json only its number writer (the JSON value itself is our own, platform/data/JsonValue.h). Only
# their own folders go on the include path (linked into the build folder), never /usr/include, whose C
# library headers would shadow emscripten's.
set(KG_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${KG_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${KG_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${KG_WEB_INCLUDE})

# The engine catches errors per callback: exceptions must work at compile and link time. They are
# WebAssembly's own (browsers have them since 2022: Chrome 95, Firefox 100, Safari 15.2): a quarter
# smaller and much faster than emscripten's default, which goes out to JavaScript around every call
# that may throw.
# Link-time optimisation (with emscripten's own libraries in the same form) takes a tenth off the wasm.
add_compile_options(-fwasm-exceptions -Oz -flto)
add_link_options(-fwasm-exceptions -Oz -flto)
# The fonts are subsets of Debian's font files, baked at build time (cmake/WebPage.cmake) into what the
# data file carries: the text font's measurements, which the engine layer measures text with, and the
# renderer's atlas of both fonts. The page ships neither font file.
set(KG_FONT_TEXT /fonts/text.ttf)
set(KG_FONT_ICONS /fonts/icons.ttf)
set(KG_FONT_ATLAS /fonts/atlas.kga)
set(KG_FONT_METRICS /fonts/text.kgm)
set(KG_STB_INCLUDE ${KG_WEB_INCLUDE})
set(KG_GLES "")
# The content is packed into the page's data file, mounted at /content.
set(KG_CONTENT_DIR /content)
