/*
 * Supplies shared text constants through functions, each holding its string in a local static. The
 * string is built on the first call, so code that runs during static initialisation in another
 * source file can use it too, and callers receive a reference to the same object. The type name
 * functions are generated from lists: an entry X in VARAV_TYPE_NAMES yields TN_X() with the text
 * SQL_X, and one in VARAV_LOCAL_TYPE_NAMES yields LTN_X() with plain X.
 */
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

#include "Support/varav_wstring.h"

// The texts are written as wide literals so that they do not depend on the application's
// narrow encoding, which is not known yet while the library is being loaded.
#define VARAV_WIDE_TEXT_CONSTANT(function, text)                                                         \
    const varav_wstring& function()                                                                      \
    {                                                                                                    \
        static const varav_wstring s_value(text);                                                        \
        return s_value;                                                                                  \
    }

namespace Varav
{
namespace Support
{

const std::string& POS_INF_STR()
{
    static const std::string s_value("INFINITY");
    return s_value;
}

const std::string& NEG_INF_STR()
{
    // Calling the function, not reading a variable, makes sure the positive text exists before the
    // sign is put in front.
    static const std::string s_value("-" + POS_INF_STR());
    return s_value;
}

const std::string& NAN_STR()
{
    static const std::string s_value("NaN");
    return s_value;
}

// The wide texts repeat the narrow ones above, so a change to either spelling must be made in
// both.
VARAV_WIDE_TEXT_CONSTANT(POS_INF_WSTR, L"INFINITY")
VARAV_WIDE_TEXT_CONSTANT(NEG_INF_WSTR, L"-INFINITY")
VARAV_WIDE_TEXT_CONSTANT(NAN_WSTR, L"NaN")
VARAV_WIDE_TEXT_CONSTANT(EMPTY_WSTR, L"")
VARAV_WIDE_TEXT_CONSTANT(SINGLE_QUOTE_WSTR, L"'")
VARAV_WIDE_TEXT_CONSTANT(BINARY_LITERAL_PREFIX_WSTR, L"0x")

#define VARAV_WIDEN(text) L##text
#define VARAV_DEFINE_TN(name) VARAV_WIDE_TEXT_CONSTANT(TN_##name, L"SQL_" VARAV_WIDEN(#name))
#define VARAV_DEFINE_LTN(name) VARAV_WIDE_TEXT_CONSTANT(LTN_##name, VARAV_WIDEN(#name))
VARAV_TYPE_NAMES(VARAV_DEFINE_TN)
VARAV_LOCAL_TYPE_NAMES(VARAV_DEFINE_LTN)

VARAV_WIDE_TEXT_CONSTANT(TN_UNKNOWN, L"UNKNOWN")

VARAV_WIDE_TEXT_CONSTANT(CP_LENGTH, L"length")
VARAV_WIDE_TEXT_CONSTANT(CP_MAX_LENGTH, L"max length")
VARAV_WIDE_TEXT_CONSTANT(CP_PREC_SCALE, L"precision,scale")
VARAV_WIDE_TEXT_CONSTANT(CP_PRECISION, L"precision")

} // namespace Support
} // namespace Varav
