// What the tests of the comparison, IN (sub-query) and quantified comparison nodes share: an
// answer as a letter, operands from literal text, one-column rows and the collations they
// compare under.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBOOLEANTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBOOLEANTESTSUPPORT_H

#include "DSI/DSICollatingSequence.h"
#include "DSI/DSIUnicodeCollation.h"
#include "DSI/ICollation.h"
#include "SQLEngine/Executor/ETree/ETBoolean.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{

// T, F or U; '?' for a code that is none of them.
inline char BooleanLetter(ETBoolean in_value)
{
    switch (in_value.GetCode())
    {
    case ET_TRUE:
        return 'T';
    case ET_FALSE:
        return 'F';
    case ET_UNKNOWN:
        return 'U';
    default:
        return '?';
    }
}

// A literal of the type from its text; NULL for a null text; BIT (which has no literal) as a
// one-byte value.
inline SharedPtr<ETValueExpr> TextOperand(SqlTypeMetadata* in_type, const char* in_text)
{
    if (nullptr == in_text)
    {
        return SharedPtr<ETValueExpr>(new ETNull());
    }
    ETLiteral* literal = ETLiteralFactory::MakeNewLiteral(varav_wstring(in_text), in_type);
    if (nullptr != literal)
    {
        return SharedPtr<ETValueExpr>(literal);
    }
    return SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(std::stoll(in_text))));
}

// Rows of one column, one row per cell.
inline std::vector<TestRow> OneColumnRows(const std::vector<TestCell>& in_cells)
{
    std::vector<TestRow> rows;
    for (const TestCell& cell : in_cells)
    {
        rows.push_back(TestRow{cell});
    }
    return rows;
}

// The root Unicode collation, blind to case, with the given alternate handling.
inline SharedPtr<DSI::ICollation>
CaseBlindCollation(int32_t in_alternate = DSI::DSICollatingSequence().m_alternate)
{
    DSI::DSICollatingSequence sequence;
    sequence.m_language = "root";
    sequence.m_caseSensitive = false;
    sequence.m_alternate = in_alternate;
    return SharedPtr<DSI::ICollation>(new DSI::DSIUnicodeCollation(sequence));
}

// A data engine's collation that has no collator for the encoding.
class NoCollatorCollation : public DSI::ICollation
{
public:
    bool IsEqual(const ICollation& in_other) const override { return this == &in_other; }
    const Support::ZOVGuid& GetTypeID() const override
    {
        static const Support::ZOVGuid id;
        return id;
    }
    AutoPtr<DSI::ICollator> CreateCollator(Support::EncodingType) override
    {
        return AutoPtr<DSI::ICollator>();
    }
    AutoPtr<DSI::ILikeMatcher> CreateLikeMatcher(const void*, uint32_t, const void*, uint32_t,
                                                 Support::EncodingType) override
    {
        return AutoPtr<DSI::ILikeMatcher>();
    }
};

} // namespace ETValueTest
} // namespace Tests
} // namespace Varav

#endif
