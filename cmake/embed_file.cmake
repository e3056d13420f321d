# Writes OUT, a C++ source defining the bytes of IN as the array SYMBOL (NUL-terminated, so it also
# reads as a C string) and SYMBOLSize, the byte count without the NUL, in namespace NAMESPACE.
# Usage: cmake -DIN=file -DOUT=file.cpp -DSYMBOL=name -DNAMESPACE=ns -P embed_file.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# One generated line per line of the input keeps the file readable.
string(REPLACE "'\\x0a'," "'\\x0a',\n" bytes "${bytes}")
set(text "// Generated from ${IN}; edit that file instead.\n#include <cstddef>\n\n")
string(APPEND text "namespace ${NAMESPACE} {\n\n")
string(APPEND text "extern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\n\n")
string(APPEND text "const char ${SYMBOL}[] = {\n${bytes}'\\0'};\n")
string(APPEND text "const std::size_t ${SYMBOL}Size = ${size};\n\n} // namespace ${NAMESPACE}\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
