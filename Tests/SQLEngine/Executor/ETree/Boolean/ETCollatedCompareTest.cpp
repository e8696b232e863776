/*
 * Runs the collated character comparison over a table of operand pairs and checks two things for
 * each: the answer, and whether the collator was called to get it. A case describes its operands
 * as plain data; the test turns them into ProgrammedValue objects and passes them to ApplyCase,
 * which picks the relation class, and from there to ApplyIn, which picks the empty-string mode. A
 * CountingCollator made anew for each case does the ordering, so its count belongs to that case
 * alone.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETCollatedCompareT.h"
#include "Executor/ETree/Boolean/ETBooleanTestSupport.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace ETCollatedCompareTest
{

// A character value as the tests set it: NULL, bytes, or a length without storage (which no
// holder of the engine should give, yet must never reach the collator).
class ProgrammedValue : public SqlData
{
public:
    // A null text is stored as an empty string, because std::string cannot be built from a null
    // pointer. The NULL flag set below is then the only thing that tells NULL from empty.
    ProgrammedValue(SqlTypeMetadata* in_type, const char* in_text, bool in_hasStorage, uint32_t in_length)
        : SqlData(in_type), m_bytes((nullptr == in_text) ? "" : in_text), m_hasStorage(in_hasStorage)
    {
        SetNull(nullptr == in_text);
        // With storage the length comes from the text and in_length is ignored. Without storage
        // in_length is reported as given, so kNoStorage3 claims 3 bytes while GetBuffer returns
        // null.
        SetLengthField(in_hasStorage ? static_cast<uint32_t>(m_bytes.size()) : in_length);
    }

    // Taking the address of element 0 is valid for an empty string too, so an empty value has a
    // non-null buffer and stays distinct from a value without storage.
    void* GetBuffer() override { return m_hasStorage ? &m_bytes[0] : nullptr; }

private:
    std::string m_bytes;
    bool m_hasStorage;
};

// Orders bytes as unsigned characters and counts the calls.
class CountingCollator : public DSI::ICollator
{
public:
    int32_t Compare(const void* in_left, uint32_t in_leftLength, const void* in_right,
                    uint32_t in_rightLength) override
    {
        ++m_calls;
        // The copies are bounded by the lengths passed in, so the buffers need no terminator. A
        // prefix sorts first: the empty string against "abc" gives -1.
        const std::string left(static_cast<const char*>(in_left), in_leftLength);
        const std::string right(static_cast<const char*>(in_right), in_rightLength);
        const int order = left.compare(right);
        // std::string::compare promises only the sign of its result, so it is folded to -1, 0 or
        // 1.
        return (order < 0) ? -1 : ((order > 0) ? 1 : 0);
    }

    int m_calls = 0;
};

struct Operand
{
    const char* m_text; // null: NULL
    bool m_hasStorage;  // false: no storage, m_length bytes long
    // Read only when m_hasStorage is false; kAbc leaves 0 here although its value is 3 bytes long.
    uint32_t m_length;
};

// Marked as having storage, so an UNKNOWN answer for it comes from the NULL flag and not from a
// missing buffer.
const Operand kNull = {nullptr, true, 0};
const Operand kEmpty = {"", true, 0};
const Operand kAbc = {"abc", true, 0};
const Operand kAbd = {"abd", true, 0};
const Operand kNoStorage3 = {"", false, 3};

struct CompareCase
{
    const char* m_name;
    SEComparisonType m_type;
    Operand m_left;
    Operand m_right;
    bool m_isEmptyStringNull;
    char m_expected;
    // True demands exactly one call of the collator, false demands none.
    bool m_isCollatorAsked;
};

// clang-format off
const CompareCase kCompareCases[] = {
    {"abc = abc", SE_COMP_EQUAL, kAbc, kAbc, false, 'T', true},
    {"abc < abd", SE_COMP_LT, kAbc, kAbd, false, 'T', true},
    {"abd <= abc", SE_COMP_LE, kAbd, kAbc, false, 'F', true},
    {"abd > abc", SE_COMP_GT, kAbd, kAbc, true, 'T', true},
    {"abc >= abd", SE_COMP_GE, kAbc, kAbd, true, 'F', true},
    {"abc <> abd", SE_COMP_NOT_EQUAL, kAbc, kAbd, false, 'T', true},
    {"NULL = abc", SE_COMP_EQUAL, kNull, kAbc, false, 'U', false},
    {"abc <> NULL", SE_COMP_NOT_EQUAL, kAbc, kNull, true, 'U', false},
    {"NULL = NULL", SE_COMP_EQUAL, kNull, kNull, false, 'U', false},
    {"'' = ''", SE_COMP_EQUAL, kEmpty, kEmpty, false, 'T', true},
    {"'' = '' where empty is NULL", SE_COMP_EQUAL, kEmpty, kEmpty, true, 'U', false},
    {"'' < abc", SE_COMP_LT, kEmpty, kAbc, false, 'T', true},
    {"'' < abc where empty is NULL", SE_COMP_LT, kEmpty, kAbc, true, 'U', false},
    {"abc <> '' where empty is NULL", SE_COMP_NOT_EQUAL, kAbc, kEmpty, true, 'U', false},
    {"3 bytes without storage = abc", SE_COMP_EQUAL, kNoStorage3, kAbc, false, 'F', false},
    {"abc <> 3 bytes without storage", SE_COMP_NOT_EQUAL, kAbc, kNoStorage3, true, 'F', false},
    {"NULL = 3 bytes without storage", SE_COMP_EQUAL, kNull, kNoStorage3, false, 'U', false},
};
// clang-format on

template <class R>
ETBoolean ApplyIn(bool in_isEmptyStringNull, DSI::ICollator& in_collator, SqlData* in_left, SqlData* in_right)
{
    // The mode is a template argument, so the run-time flag has to choose between two
    // instantiations.
    return in_isEmptyStringNull ? ETCollatedCompareT<R, true>::Apply(in_collator, in_left, in_right)
                                : ETCollatedCompareT<R, false>::Apply(in_collator, in_left, in_right);
}

ETBoolean ApplyCase(const CompareCase& in_case, DSI::ICollator& in_collator, SqlData* in_left,
                    SqlData* in_right)
{
    const bool mode = in_case.m_isEmptyStringNull;
    switch (in_case.m_type)
    {
    case SE_COMP_EQUAL:
        return ApplyIn<ETCharEQ>(mode, in_collator, in_left, in_right);
    case SE_COMP_NOT_EQUAL:
        return ApplyIn<ETCharNE>(mode, in_collator, in_left, in_right);
    case SE_COMP_GT:
        return ApplyIn<ETCharGT>(mode, in_collator, in_left, in_right);
    case SE_COMP_GE:
        return ApplyIn<ETCharGE>(mode, in_collator, in_left, in_right);
    case SE_COMP_LT:
        return ApplyIn<ETCharLT>(mode, in_collator, in_left, in_right);
    case SE_COMP_LE:
        return ApplyIn<ETCharLE>(mode, in_collator, in_left, in_right);
    }
    // Reached only by an operator outside the six above; the case table holds none.
    return ETBoolean();
}

// The one rule every character comparison, IN (sub-query) and quantified comparison applies:
// NULL (and, where empty strings are NULL, empty) gives UNKNOWN, a length without storage gives
// FALSE, and the collator is asked only with two readable values.
TEST(ETCollatedCompareTest, AppliesTheNullEmptyAndStorageRulesBeforeTheCollator)
{
    // Both values are built on this one type object, which is declared outside the loop so that it
    // outlives them.
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
    for (const CompareCase& c : kCompareCases)
    {
        SCOPED_TRACE(c.m_name);
        ProgrammedValue left(type.Get(), c.m_left.m_text, c.m_left.m_hasStorage, c.m_left.m_length);
        ProgrammedValue right(type.Get(), c.m_right.m_text, c.m_right.m_hasStorage, c.m_right.m_length);
        CountingCollator collator;
        EXPECT_EQ(c.m_expected, BooleanLetter(ApplyCase(c, collator, &left, &right)));
        EXPECT_EQ(c.m_isCollatorAsked ? 1 : 0, collator.m_calls);
    }
}

} // namespace ETCollatedCompareTest
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
