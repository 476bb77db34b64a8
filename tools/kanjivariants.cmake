# Writes a C++ source holding the variants of ideographs that Unicode's Unihan database lists, as
# pairs (a form, the form it stands for), for reading an old or other form of a character as the
# one the classification writes (see Suggester):
#   cmake -DUNIHAN_DIR=/usr/share/unicode -DOUTPUT=file.cpp -P kanjivariants.cmake
# First the official Japanese ones (the old forms of 常用漢字 and 人名用漢字: 齒 -> 歯 is not there,
# 賣 -> 売 is), then every semantic, z-, simplified and traditional variant, in both directions.
# Only characters of the Basic Multilingual Plane, as the search reads them.
execute_process(COMMAND bzip2 -dc ${UNIHAN_DIR}/Unihan_OtherMappings.txt.bz2
                COMMAND grep -E "^U\\+[0-9A-F]{4}\tk(Joyo|Jinmeiyo)Kanji\t.*U\\+"
                OUTPUT_VARIABLE official RESULT_VARIABLE officialStatus)
execute_process(COMMAND bzip2 -dc ${UNIHAN_DIR}/Unihan_Variants.txt.bz2
                COMMAND grep -E "^U\\+[0-9A-F]{4}\tk(Semantic|Z|Simplified|Traditional)Variant\t"
                OUTPUT_VARIABLE variants RESULT_VARIABLE variantsStatus)
if(NOT officialStatus EQUAL 0 OR NOT variantsStatus EQUAL 0)
    message(FATAL_ERROR "cannot read the Unihan database in ${UNIHAN_DIR} (is unicode-data installed?)")
endif()

set(pairs "")
set(count 0)
foreach(part official variants)
    string(REGEX MATCHALL "[^\n]+" lines "${${part}}")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "^U\\+([0-9A-F]+)\t[A-Za-z]+\t(.*)$" matched "${line}")
        set(from "${CMAKE_MATCH_1}")
        string(REGEX MATCHALL "U\\+[0-9A-F]+" targets "${CMAKE_MATCH_2}")
        foreach(target IN LISTS targets)
            string(SUBSTRING "${target}" 2 -1 to)
            string(LENGTH "${to}" length)
            if(length EQUAL 4 AND NOT to STREQUAL from)
                string(APPEND pairs "0x${from}, 0x${to},\n")
                math(EXPR count "${count} + 1")
                if(part MATCHES "^variants$")
                    string(APPEND pairs "0x${to}, 0x${from},\n")
                    math(EXPR count "${count} + 1")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

file(WRITE "${OUTPUT}.tmp"
"// Generated from the Unihan database in ${UNIHAN_DIR}; do not edit.
#include \"builtin.h\"

namespace jsic {

namespace {
const char16_t pairs[] = {
${pairs}};
} // namespace

std::vector<std::pair<char16_t, char16_t>> builtInKanjiVariants()
{
    std::vector<std::pair<char16_t, char16_t>> variants;
    variants.reserve(${count});
    for (size_t k = 0; k + 1 < sizeof pairs / sizeof pairs[0]; k += 2)
        variants.emplace_back(pairs[k], pairs[k + 1]);
    return variants;
}

} // namespace jsic
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
