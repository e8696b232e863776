#include "ParserTestFixture.h"

#include <fstream>

namespace Varav
{
namespace Tests
{
namespace
{

// The corpus of ODBC-style statements kept beside this test; the generators' round trips read
// the same file.
TEST_F(ParserTest, EveryCorpusStatementParses)
{
    std::ifstream corpus(std::string(VARAV_SOURCE_DIR) + "/Tests/SQLEngine/Parser/Corpus/OdbcSelects.sql");
    ASSERT_TRUE(corpus.good());
    std::string line;
    int statements = 0;
    while (std::getline(corpus, line))
    {
        if (line.empty() || (0 == line.compare(0, 2, "--")))
        {
            continue;
        }
        SCOPED_TRACE(line);
        ++statements;
        EXPECT_NE("ERROR", Tree(line).substr(0, 5)) << Tree(line);
    }
    EXPECT_GT(statements, 0);
}

} // namespace
} // namespace Tests
} // namespace Varav
