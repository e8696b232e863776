# The SQL parser's grammar and scanner are generated into the build tree with bison and flex
# and compiled into the SQL engine layer; nothing generated is committed.
find_package(BISON 3.8 REQUIRED)
find_package(FLEX 2.6 REQUIRED)

set(_grammar_dir "${CMAKE_CURRENT_SOURCE_DIR}/SQLEngine/Parser/Grammar")
set(_generated_dir "${CMAKE_CURRENT_BINARY_DIR}/Generated/SQLEngine/Parser")
file(MAKE_DIRECTORY "${_generated_dir}")

BISON_TARGET(PSSqlGrammar "${_grammar_dir}/PSSqlGrammar.y" "${_generated_dir}/PSSqlGrammar.cpp"
  DEFINES_FILE "${_generated_dir}/PSSqlGrammar.hpp"
  COMPILE_FLAGS "-Wall -Werror")
FLEX_TARGET(PSSqlScanner "${_grammar_dir}/PSSqlScanner.l" "${_generated_dir}/PSSqlScanner.cpp")
ADD_FLEX_BISON_DEPENDENCY(PSSqlScanner PSSqlGrammar)

target_sources(VaravSQLEngine PRIVATE ${BISON_PSSqlGrammar_OUTPUTS} ${FLEX_PSSqlScanner_OUTPUTS})
# The token numbers are public: tests and tools name tokens through the generated header.
target_include_directories(VaravSQLEngine PUBLIC "${_generated_dir}")
# The generated code's own warnings are silenced for these two files only.
set_source_files_properties(${BISON_PSSqlGrammar_OUTPUTS} ${FLEX_PSSqlScanner_OUTPUTS} PROPERTIES
  COMPILE_OPTIONS "-Wno-unused-function"
  SKIP_UNITY_BUILD_INCLUSION ON)
