// The statements the round-trip tests take from elsewhere in the repository: the first string of
// every row of the parser's statement tables, read from their source so that the parser's tests
// and the generator's share one list, and the SELECT corpus.
// Files that include it get the tree's paths (VARAV_SOURCE_DIR) from Tests/CMakeLists.txt.
#ifndef VARAV_TESTS_SQLENGINE_PARSER_ROUNDTRIPSTATEMENTS_H
#define VARAV_TESTS_SQLENGINE_PARSER_ROUNDTRIPSTATEMENTS_H

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// Reads the C++ string literal (or adjacent literals) at in_position; false when none starts there.
inline bool ReadStringLiteral(const std::string& in_source, size_t& io_position, std::string& out_text)
{
    auto skipBlanks = [&](size_t in_from)
    {
        while ((in_from < in_source.size()) && isspace(static_cast<unsigned char>(in_source[in_from])))
        {
            ++in_from;
        }
        return in_from;
    };
    size_t position = skipBlanks(io_position);
    if ((position >= in_source.size()) || ('"' != in_source[position]))
    {
        return false;
    }
    out_text.clear();
    while ((position < in_source.size()) && ('"' == in_source[position]))
    {
        ++position;
        while ((position < in_source.size()) && ('"' != in_source[position]))
        {
            char c = in_source[position++];
            if (('\\' == c) && (position < in_source.size()))
            {
                const char escaped = in_source[position++];
                switch (escaped)
                {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 'x':
                {
                    unsigned value = 0;
                    while ((position < in_source.size()) &&
                           isxdigit(static_cast<unsigned char>(in_source[position])))
                    {
                        value = value * 16 + std::stoul(std::string(1, in_source[position++]), nullptr, 16);
                    }
                    c = static_cast<char>(value);
                    break;
                }
                default:
                    if (('0' <= escaped) && (escaped <= '7'))
                    {
                        unsigned value = static_cast<unsigned>(escaped - '0');
                        for (int digits = 1; (digits < 3) && (position < in_source.size()) &&
                                             ('0' <= in_source[position]) && (in_source[position] <= '7');
                             ++digits)
                        {
                            value = value * 8 + static_cast<unsigned>(in_source[position++] - '0');
                        }
                        c = static_cast<char>(value);
                    }
                    else
                    {
                        c = escaped;
                    }
                }
            }
            out_text += c;
        }
        position = skipBlanks(position + 1);
    }
    io_position = position;
    return true;
}

// The first string of every row ("{" followed by a string literal) of the tables in the file.
inline std::vector<std::string> ReadTableStatements(const std::string& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    const std::string source = content.str();
    std::vector<std::string> statements;
    for (size_t position = source.find('{'); std::string::npos != position;
         position = source.find('{', position))
    {
        ++position;
        std::string statement;
        if (ReadStringLiteral(source, position, statement) && (position < source.size()) &&
            (',' == source[position]))
        {
            statements.push_back(statement);
        }
    }
    return statements;
}

inline std::vector<std::string> ReadParserTableStatements()
{
    return ReadTableStatements(std::string(VARAV_SOURCE_DIR) +
                               "/Tests/SQLEngine/Parser/PSParserTreeTest.cpp");
}

// The SELECT corpus kept beside the parser's tests: one statement per line, "--" lines and
// empty lines left out.
inline std::vector<std::string> ReadCorpusStatements()
{
    std::ifstream corpus(std::string(VARAV_SOURCE_DIR) + "/Tests/SQLEngine/Parser/Corpus/OdbcSelects.sql");
    std::vector<std::string> statements;
    std::string line;
    while (std::getline(corpus, line))
    {
        if (!line.empty() && (0 != line.compare(0, 2, "--")))
        {
            statements.push_back(line);
        }
    }
    return statements;
}

} // namespace Tests
} // namespace Varav

#endif
