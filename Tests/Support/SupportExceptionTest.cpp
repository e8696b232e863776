/*
 * Checks what the exception classes report after being built from a SupportError, from an explicit
 * state and component, or from a message alone. The state, component, key, position and parameters
 * are read back through the getters, partly through base class references and pointers, which also
 * proves the inheritance that catch clauses rely on.
 */
#include "Support/BadPrecisionException.h"
#include "Support/BadScaleException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"
#include "Support/StartupInitException.h"
#include "Support/SupportException.h"

#include <gtest/gtest.h>

using namespace Varav::Support;

namespace
{

TEST(SupportExceptionTest, TakesStateKeyRowAndColumnFromTheError)
{
    SupportException error{SupportError(SI_ERR_OUT_OF_MEMORY_ERROR)};
    EXPECT_EQ(DIAG_MEM_MANAGEMENT_ERR, error.GetStateKey());
    // The state key is an enum value; SQLState turns it into the five-character text.
    EXPECT_STREQ("HY013", SQLState(error.GetStateKey()).c_str());
    // No component was passed in, so this is the one the class supplies itself.
    EXPECT_EQ(3, error.GetComponentId());
    EXPECT_EQ(varav_wstring("OutOfMemoryError"), error.GetMessageKeyOrText());
    EXPECT_FALSE(error.HasMessageParams());

    std::vector<varav_wstring> params = {varav_wstring("p")};
    BadScaleException scale(SupportError(SI_ERR_SCALE_LESS_THAN_ZERO, 1, 2), params);
    EXPECT_EQ(1, scale.GetRowNumber());
    EXPECT_EQ(2, scale.GetColumnNumber());
    EXPECT_TRUE(scale.HasMessageParams());
    // This line compiles only while BadScaleException derives publicly from
    // BadTypeMetadataException.
    const BadTypeMetadataException& asMetadata = scale;
    EXPECT_EQ(varav_wstring("ScaleLessThanZero"), asMetadata.GetMessageKeyOrText());
}

TEST(SupportExceptionTest, GeneralErrorsTakeTheGivenStateAndComponentWithTheErrorsKey)
{
    // Two sources are mixed here: state and component come from the explicit arguments, while the
    // key, row and column come from the error.
    InvalidArgumentException error(DIAG_FUNC_SEQUENCE_ERR, 1, SupportError(SI_ERR_INVALID_ARGUMENT, 6, 7),
                                   std::vector<varav_wstring>());
    EXPECT_EQ(DIAG_FUNC_SEQUENCE_ERR, error.GetStateKey());
    EXPECT_EQ(1, error.GetComponentId());
    EXPECT_EQ(SI_EK_INVALID_ARG, error.GetMessageKeyOrText());
    EXPECT_EQ(6, error.GetRowNumber());
    EXPECT_EQ(7, error.GetColumnNumber());

    InvalidOperationException keyed(DIAG_GENERAL_ERROR, 4, SI_EK_INVALID_OPR, std::vector<varav_wstring>());
    EXPECT_EQ(varav_wstring("InvalidOperation"), keyed.GetMessageKeyOrText());
    EXPECT_EQ(4, keyed.GetComponentId());
    // A key passed in place of an error brings no position, so the row stays -1.
    EXPECT_EQ(-1, keyed.GetRowNumber());

    InvalidOperationException fromError{SupportError(SI_ERR_INVALID_OPERATION)};
    EXPECT_EQ(3, fromError.GetComponentId());
    EXPECT_FALSE(fromError.HasMessageParams());
}

TEST(SupportExceptionTest, ProductExceptionsAreGeneralSupportErrors)
{
    std::vector<varav_wstring> params = {varav_wstring("12x")};
    NumberConversionInvalidDataException invalid(varav_wstring("StrToNumConvFailed"), params);
    NumberConversionOutOfRangeException range(varav_wstring("StrToNumConvFailedOverflow"));
    StartupInitException startup(varav_wstring("ANSIEncoding setting is not a legal encoding."));
    // The three classes share no constructor arguments but must give the same defaults when seen
    // as ProductException.
    const ProductException* errors[] = {&invalid, &range, &startup};
    for (const ProductException* error : errors)
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, error->GetStateKey());
        EXPECT_EQ(3, error->GetComponentId());
        EXPECT_EQ(-1, error->GetRowNumber());
        EXPECT_EQ(-1, error->GetColumnNumber());
        EXPECT_FALSE(error->HasCustomState());
    }
    EXPECT_TRUE(invalid.HasMessageParams());
    EXPECT_FALSE(range.HasMessageParams());

    try
    {
        // Throws a copy with the static type NumberConversionOutOfRangeException; the handler
        // below matches it through the base class. Were that base lost, the exception would leave
        // the test and fail it.
        throw range;
    }
    catch (const NumberConversionException& caught)
    {
        EXPECT_EQ(varav_wstring("StrToNumConvFailedOverflow"), caught.GetMessageKeyOrText());
    }
}

} // namespace
