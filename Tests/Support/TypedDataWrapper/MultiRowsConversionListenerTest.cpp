/*
 * Checks how a per-column listener turns conversion results into posted diagnostics and into sets
 * of rows that had warnings or errors. The fixture owns the row counter, which the listener reads
 * by reference, so a test moves to another row by changing the counter before the next post.
 * Results go in through Post or PostConversionResult and arrive at a strict mock, where an
 * unexpected call fails the test. The column is given from zero and posted from one, while the row
 * is posted as it stands.
 */
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"

#include "Common/MockWarningListener.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

#include <gtest/gtest.h>

#include <set>

using namespace Varav::Support;
using Varav::Tests::MockWarningListener;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::StrictMock;

namespace
{

// One bound column of a bulk fetch: the owner's row counter and the column's listener.
class MultiRowsConversionListenerTest : public ::testing::Test
{
protected:
    MultiRowsConversionListenerTest() : m_listener(4, m_row, &m_diagnostics) {}

    // The order matters: the column text comes first, the row text second.
    std::vector<varav_wstring> Params(const wchar_t* in_column, const wchar_t* in_row)
    {
        return {varav_wstring(in_column), varav_wstring(in_row)};
    }

    // Declared before the listener, which is built from a reference to it and a pointer to the
    // mock; members are constructed in declaration order and destroyed in reverse.
    uint32_t m_row = 1;
    StrictMock<MockWarningListener> m_diagnostics;
    MultiRowsConversionListener m_listener;
};

} // namespace

TEST_F(MultiRowsConversionListenerTest, EveryStateIsPostedForTheCurrentRowAndColumn)
{
    struct Case
    {
        // The factories return references, so the table keeps addresses, and the results must
        // outlive its initializer.
        const ConversionResult* result;
        bool isError;
        DiagState state;
    };
    const Case kCases[] = {
        {&ConversionResult::MAKE_STRING_TRUNCATION(), false, DIAG_STR_RIGHT_TRUNC_WARNING},
        {&ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTION_ROUNDED_DOWN), false, DIAG_FRACTIONAL_TRUNC},
        {&ConversionResult::MAKE_LOGIC_ERROR(), true, DIAG_GENERAL_ERROR},
        {&ConversionResult::MAKE_INVALID_DATA(), true, DIAG_GENERAL_ERROR},
        {&ConversionResult::MAKE_INVALID_DATETIME_FORMAT(), true, DIAG_INVALID_DATETIME_FORMAT},
        {&ConversionResult::MAKE_INVALID_DATETIME_VALUE(), true, DIAG_INVALID_DATETIME_FORMAT},
        {&ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW(), true, DIAG_DATETIME_FIELD_OVERFLOW},
        {&ConversionResult::MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION(), true,
         DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION},
        {&ConversionResult::MAKE_STRING_TRUNCATION_ERR(), true, DIAG_STR_RIGHT_TRUNC_ERR},
        {&ConversionResult::MAKE_INVALID_LEADING_PRECISION(), true, DIAG_INTERVAL_FIELD_OVERFLOW},
        {&ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_SMALL), true, DIAG_INTERVAL_FIELD_OVERFLOW},
        {&ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST(), true, DIAG_INVALID_CHAR_VAL_FOR_CAST},
        {&ConversionResult::MAKE_OUT_OF_MEMORY(), true, DIAG_MEM_MANAGEMENT_ERR},
        {&ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED(), true, DIAG_INDICATOR_VAR_REQUIRED},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.result->GetConversionState());
        // Row 6 is posted as 6, while column index 4 is posted as 5.
        m_row = 6;
        if (c.isError)
        {
            EXPECT_CALL(m_diagnostics,
                        PostError(c.state, c.result->GetComponentId(), c.result->GetMessageKey(), 6, 5));
        }
        else
        {
            EXPECT_CALL(m_diagnostics,
                        PostWarning(c.state, c.result->GetComponentId(), c.result->GetMessageKey(), 6, 5));
        }
        // The result is true for an error and false for a warning. Verifying inside the loop ties
        // a missing call to the traced case and keeps its expectation out of the next one.
        EXPECT_EQ(c.isError, m_listener.PostConversionResult(*c.result));
        ::testing::Mock::VerifyAndClearExpectations(&m_diagnostics);
    }
}

TEST_F(MultiRowsConversionListenerTest, NumericOutOfRangeNamesColumnAndRow)
{
    m_row = 3;
    // This state also carries the position as text parameters, besides the numeric row and column
    // at the end.
    EXPECT_CALL(m_diagnostics, PostError(DIAG_NUMERIC_VAL_OUT_OF_RANGE, 3, varav_wstring(L"NumericValOutOfRange"),
                                         Params(L"5", L"3"), 3, 5));
    m_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
    EXPECT_THAT(m_listener.GetErrorRows(), ElementsAre(3u));

    // Unlike Check, a position of 0 is still written as a number.
    uint32_t row = 0;
    MultiRowsConversionListener first(0, row, &m_diagnostics);
    EXPECT_CALL(m_diagnostics, PostError(DIAG_NUMERIC_VAL_OUT_OF_RANGE, 3, _, Params(L"1", L"0"), 0, 1));
    first.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_INVALID));
}

TEST_F(MultiRowsConversionListenerTest, CustomSqlStateIsPostedWithItsState)
{
    m_row = 2;
    // The third argument comes back as the component id. With this message key the position
    // parameters are added; the result with key Other is posted without them.
    const ConversionResult withPosition(varav_wstring(L"NumericValOutOfRange"), false, 2, SQLState("HY020"));
    EXPECT_CALL(m_diagnostics, PostError(SQLState("HY020"), 2, varav_wstring(L"NumericValOutOfRange"),
                                         Params(L"5", L"2"), 2, 5));
    EXPECT_TRUE(m_listener.PostConversionResult(withPosition));

    const ConversionResult other(varav_wstring(L"Other"), false, 1, SQLState("42000"));
    EXPECT_CALL(m_diagnostics, PostError(SQLState("42000"), 1, varav_wstring(L"Other"), 2, 5));
    EXPECT_TRUE(m_listener.PostConversionResult(other));
}

TEST_F(MultiRowsConversionListenerTest, RowsAreRecordedOncePerSet)
{
    // Posts are not merged, only rows are: warnings on rows 1, 1 and 2 give three posts but the
    // set {1, 2}. Row 2 also gets an error, so it stands in both sets.
    EXPECT_CALL(m_diagnostics, PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, _, _, _, _)).Times(3);
    EXPECT_CALL(m_diagnostics, PostError(DIAG_STR_RIGHT_TRUNC_ERR, _, _, _, _)).Times(2);

    // A converter advances the counter it reads through the listener.
    uint32_t& counter = m_listener.GetRowNumberSource();
    EXPECT_EQ(&m_row, &counter);
    counter = 1;
    m_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    m_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    ++counter;
    m_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    m_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
    ++counter;
    m_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());

    EXPECT_THAT(m_listener.GetWarningRows(), ElementsAre(1u, 2u));
    EXPECT_THAT(m_listener.GetErrorRows(), ElementsAre(2u, 3u));

    // Reset empties both sets but leaves the shared counter at 3.
    m_listener.Reset();
    EXPECT_TRUE(m_listener.GetWarningRows().empty());
    EXPECT_TRUE(m_listener.GetErrorRows().empty());
    EXPECT_EQ(3u, m_row);
}

TEST_F(MultiRowsConversionListenerTest, UnreportableResultsPostAndRecordNothing)
{
    const ConversionResult unknown(varav_wstring(L"X"), false, 3, static_cast<TypeConversionState>(17));
    // No expectation is set, so the strict mock would fail the test if anything were posted before
    // the throw.
    EXPECT_THROW(m_listener.Post(ConversionResult::MAKE_RETRIEVAL_ERROR()), SupportException);
    EXPECT_THROW(m_listener.Post(unknown), SupportException);
    EXPECT_TRUE(m_listener.GetWarningRows().empty());
    EXPECT_TRUE(m_listener.GetErrorRows().empty());
}

TEST_F(MultiRowsConversionListenerTest, RegisteringASourceCopiesItsValueOnly)
{
    uint32_t other = 7;
    // The 7 is copied into the counter the listener already refers to, so m_row changes while the
    // address stays the same; setting other to 9 afterwards has no effect.
    m_listener.RegisterRowNumberSource(other);
    EXPECT_EQ(7u, m_row);
    EXPECT_EQ(&m_row, &m_listener.GetRowNumberSource());
    other = 9;
    EXPECT_EQ(7u, m_listener.GetRowNumberSource());
}
