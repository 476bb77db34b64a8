# Writes a C++ source that holds a UTF-8 text file as a function returning its text:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=jsic::builtInVocabulary -P embedtext.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" matched "${FUNCTION}")
set(namespace "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <QString>
#include <QStringView>

namespace ${namespace} {

namespace {
const char bytes[${size} + 1] = {${bytes} 0};
} // namespace

QStringView ${name}()
{
    static const QString text = QString::fromUtf8(bytes, ${size});
    return text;
}

} // namespace ${namespace}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
