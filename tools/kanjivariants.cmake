# Writes a C++ source holding the variants of ideographs that Unicode's Unihan database lists, as
# pairs (a form, the form it stands for), for reading an old or other form of a character as the
# one the classification writes (see Suggester):
#   cmake -DUNIHAN_DIR=/usr/share/unicode -DITAIJI=/usr/share/kakasi/itaijidict -DOUTPUT=file.cpp \
#         -P kanjivariants.cmake
# First the forms Japanese type writes for ideographs outside 常用漢字 (麺 for 麵, 醤 for 醬, the
# simplified forms of JIS X 0208 that Unihan does not link to the full ones), then the official
# Japanese ones (the old forms of 常用漢字 and 人名用漢字: 齒 -> 歯 is not there,
# 賣 -> 売 is), then KAKASI's variants (錢 -> 銭, which Unihan lacks), then every semantic, z-,
# simplified and traditional variant, in both directions.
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
# KAKASI's table of variant forms (Debian's kakasi-dic), in EUC-JP, a line each of the form and the
# one it stands for ("錢銭"), which Unihan lacks for some, put in Unihan's form.
execute_process(COMMAND iconv -f EUC-JP -t UTF-8 ${ITAIJI}
                OUTPUT_VARIABLE itaiji RESULT_VARIABLE itaijiStatus)
if(NOT itaijiStatus EQUAL 0)
    message(FATAL_ERROR "cannot read ${ITAIJI} (is kakasi-dic installed?)")
endif()
string(REGEX MATCHALL "[^\n]+" itaijiLines "${itaiji}")
set(itaiji "")
foreach(line IN LISTS itaijiLines)
    string(LENGTH "${line}" length) # in bytes
    if(length EQUAL 6)
        string(SUBSTRING "${line}" 0 3 from)
        string(SUBSTRING "${line}" 3 3 to)
        string(HEX "${from}" fromHex)
        string(HEX "${to}" toHex)
        # UTF-8 of three bytes: the Basic Multilingual Plane's ideographs.
        set(threeBytes "^e[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
        if(fromHex MATCHES "${threeBytes}" AND toHex MATCHES "${threeBytes}")
            foreach(c from to)
                math(EXPR b0 "0x${${c}Hex}" OUTPUT_FORMAT DECIMAL)
                math(EXPR code "((${b0} >> 16) & 0x0F) << 12 | ((${b0} >> 8) & 0x3F) << 6 | (${b0} & 0x3F)"
                     OUTPUT_FORMAT HEXADECIMAL)
                string(SUBSTRING "${code}" 2 -1 code)
                string(TOUPPER "${code}" code)
                set(${c}Code "${code}")
            endforeach()
            string(APPEND itaiji "U+${fromCode}\tkItaiji\tU+${toCode}\n")
        endif()
    endif()
endforeach()

set(extended "")
foreach(pair 9EB5:9EBA 91AC:91A4 9DD7:9D0E 7E6B:7E4B 6414:63BB 7006:6D9C 881F:874B 56CA:56A2 91B1:9197
             9E7C:9E78 985A:985B 9DAF:9D2C 9A52:9A28 5C5B:5C4F 6F51:6E8C 5699:565B 9B2D:95D8 7BE6:7B86
             8B9A:8B83)
    string(REPLACE ":" "\tkExtended\tU+" pair "${pair}")
    string(APPEND extended "U+${pair}\n")
endforeach()

set(pairs "")
set(count 0)
foreach(part extended official itaiji variants)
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
