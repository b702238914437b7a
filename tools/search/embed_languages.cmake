# Writes OUTPUT, a C++ source holding the language files de.ini and en.ini of LANG_DIR byte for
# byte, for shippedLanguageFile() (shipped_languages.h).
set(source "// Made by embed_languages.cmake from lang/de.ini and lang/en.ini; do not edit.\n")
string(APPEND source "#include \"tools/search/shipped_languages.h\"\n\nnamespace falbrix {\nnamespace {\n\n")
foreach(code de en)
    file(READ ${LANG_DIR}/${code}.ini hex HEX)
    string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND source "const unsigned char k_${code}[] = {\n    ${bytes}};\n\n")
endforeach()
string(APPEND source "std::string_view bytesOf(const unsigned char* bytes, size_t size) {\n"
       "    return {reinterpret_cast<const char*>(bytes), size};\n}\n\n} // namespace\n\n"
       "std::string_view shippedLanguageFile(std::string_view code) {\n"
       "    if (code == \"de\")\n        return bytesOf(k_de, sizeof k_de);\n"
       "    if (code == \"en\")\n        return bytesOf(k_en, sizeof k_en);\n"
       "    return {};\n}\n\n} // namespace falbrix\n")
file(WRITE ${OUTPUT} "${source}")
