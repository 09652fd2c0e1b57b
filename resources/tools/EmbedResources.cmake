# Writes OUTPUT, a C++ file holding the bytes of every resource file under
# SOURCE_DIR and a RegisterEmbeddedResources() that registers them. Run with
# cmake -DSOURCE_DIR=... -DOUTPUT=... -P EmbedResources.cmake.

set(kinds "cursors/*.cur:Cursor" "bitmaps/*.bmp:Bitmap" "forms/*.form:Description")

# CMake's regular expressions have no {n} repetition.
string(REPEAT "0x..," 16 sixteen_bytes)

set(arrays "")
set(entries "")
set(count 0)
foreach(kind IN LISTS kinds)
  string(REPLACE ":" ";" kind "${kind}")
  list(GET kind 0 pattern)
  list(GET kind 1 type)
  file(GLOB files "${SOURCE_DIR}/${pattern}")
  list(SORT files)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WLE)
    # The name becomes a string literal; keeping to plain characters means
    # nothing needs escaping.
    if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
      message(FATAL_ERROR "Resource file ${file}: a name may hold only letters, digits, '_', '.' and '-'")
    endif()
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
    string(STRIP "${bytes}" bytes)
    if(bytes STREQUAL "")
      set(data "{}")
    else()
      string(APPEND arrays "const std::uint8_t kData${count}[] = {\n    ${bytes}\n};\n\n")
      set(data "kData${count}")
    endif()
    string(APPEND entries "    TResource{TResourceType::${type}, \"${name}\", ${data}},\n")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()

set(content "// Generated from the files under resources/ by EmbedResources.cmake.

#include \"resources/EmbeddedResources.h\"

#include \"platform/base/Resources.h\"

#include <array>
#include <cstdint>

namespace {

${arrays}const std::array<TResource, ${count}> kResources = {
${entries}};

}  // namespace

void RegisterEmbeddedResources()
{
    RegisterResources(kResources);
}
")

file(WRITE "${OUTPUT}" "${content}")
