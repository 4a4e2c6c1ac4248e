# Writes OUTPUT, a C++ source that holds each file of FILES as a raw resource of the program,
# named like the file without its dot ("zuzahlung.rtf" is "zuzahlungrtf"), its bytes ended by
# one zero byte. Run by the build as a script: cmake -DOUTPUT=... -DFILES=a;b -P EmbedResources.cmake
set(arrays "")
set(entries "")
set(index 0)
foreach(path IN LISTS FILES)
    get_filename_component(file "${path}" NAME)
    string(REPLACE "." "" name "${file}")
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char resource${index}[] = {${bytes}0x00};\n")
    string(APPEND entries "        {QLatin1StringView(\"${name}\"), bytesOf(resource${index})},\n")
    math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.new" "// Generated from infotexts/ by EmbedResources.cmake; do not edit.
#include \"infotexts/RawResources.h\"

namespace {

${arrays}
template <std::size_t Size>
QByteArrayView bytesOf(const unsigned char (&bytes)[Size]) {
    return QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(Size));
}

} // namespace

namespace RawResources {

QList<Resource> all() {
    return {
${entries}    };
}

} // namespace RawResources
")
# Unchanged content keeps its time stamp, so nothing that depends on it is rebuilt.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
