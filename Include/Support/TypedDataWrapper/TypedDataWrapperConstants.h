// Texts shared by the type and conversion code: the special floating-point values, literal
// fragments, SQL type names (TN_), local type names (LTN_) and create-parameter texts (CP_) of
// type descriptions. Each is built on its first use, so code that runs while the library is
// being loaded may use them as well.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERCONSTANTS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERCONSTANTS_H

#include <string>

namespace Varav
{
namespace Support
{

// Hands out shared, read-only texts through functions that return const references, so a caller
// depends on no global object's initialization order. The special floating-point values exist as
// both narrow and wide text, the other texts as wide text alone. Most declarations are generated:
// each X-macro list applies the macro it is given to all its names, and a definition expanded from
// the same list stays in step with the declarations here. The forward declaration is enough for
// references, but a caller that uses a text's members must include Support/varav_wstring.h.
class varav_wstring;

// Special floating-point values: "INFINITY", "-INFINITY" and "NaN".
const std::string& POS_INF_STR();
// The sign is part of the text, which makes it 9 characters long where the positive form has 8.
// Space reserved for "INFINITY" alone is therefore one character short for this one.
const std::string& NEG_INF_STR();
// Mixed case, unlike the two infinities, and without a sign. A case-sensitive comparison with
// "NAN" or "nan" does not match it.
const std::string& NAN_STR();

// The same three as text, and literal fragments.
const varav_wstring& POS_INF_WSTR();
// Wide twin of NEG_INF_STR. The spelling has to change in both together, or the same value would
// read differently in narrow and in wide text.
const varav_wstring& NEG_INF_WSTR();
// A floating-point NaN compares unequal even to itself, so code that picks one of these three
// texts has to detect it with a test such as std::isnan. Comparing the value with the infinities,
// or with another NaN, never selects this text.
const varav_wstring& NAN_WSTR();
// Being a shared object and not a temporary, it can also be the result of a function that returns
// a const reference, where a varav_wstring made on the spot would be destroyed before the caller
// could read it.
const varav_wstring& EMPTY_WSTR(); // empty, not null
// The literal fragments have no narrow counterpart here, so code that assembles a literal from
// them works in wide text or converts the result itself.
const varav_wstring& SINGLE_QUOTE_WSTR();
// Only the opening part of a literal; the data has to follow it. The text is const and shared by
// all callers, so a literal is built by appending to a string of the caller's own that starts as a
// copy of this prefix.
const varav_wstring& BINARY_LITERAL_PREFIX_WSTR();

// The 39 standard SQL type names: TN_x is "SQL_x".
#define VARAV_TYPE_NAMES(X)                                                                              \
    X(BIGINT)                                                                                            \
    X(BINARY)                                                                                            \
    X(BIT)                                                                                               \
    X(CHAR)                                                                                              \
    X(DATE)                                                                                              \
    X(DECIMAL)                                                                                           \
    X(DOUBLE)                                                                                            \
    X(FLOAT)                                                                                             \
    X(GUID)                                                                                              \
    X(INTEGER)                                                                                           \
    X(INTERVAL_DAY)                                                                                      \
    X(INTERVAL_DAY_TO_HOUR)                                                                              \
    X(INTERVAL_DAY_TO_MINUTE)                                                                            \
    X(INTERVAL_DAY_TO_SECOND)                                                                            \
    X(INTERVAL_HOUR)                                                                                     \
    X(INTERVAL_HOUR_TO_MINUTE)                                                                           \
    X(INTERVAL_HOUR_TO_SECOND)                                                                           \
    X(INTERVAL_MINUTE)                                                                                   \
    X(INTERVAL_MINUTE_TO_SECOND)                                                                         \
    X(INTERVAL_MONTH)                                                                                    \
    X(INTERVAL_SECOND)                                                                                   \
    X(INTERVAL_YEAR)                                                                                     \
    X(INTERVAL_YEAR_TO_MONTH)                                                                            \
    X(LONGVARBINARY)                                                                                     \
    X(LONGVARCHAR)                                                                                       \
    X(NUMERIC)                                                                                           \
    X(REAL)                                                                                              \
    X(SMALLINT)                                                                                          \
    X(TIME)                                                                                              \
    X(TIMESTAMP)                                                                                         \
    X(TINYINT)                                                                                           \
    X(TYPE_DATE)                                                                                         \
    X(TYPE_TIME)                                                                                         \
    X(TYPE_TIMESTAMP)                                                                                    \
    X(VARBINARY)                                                                                         \
    X(VARCHAR)                                                                                           \
    X(WCHAR)                                                                                             \
    X(WLONGVARCHAR)                                                                                      \
    X(WVARCHAR)

// The 43 local type names: LTN_x is "x". The integer types come in signed and unsigned pairs.
#define VARAV_LOCAL_TYPE_NAMES(X)                                                                        \
    X(SBIGINT)                                                                                           \
    X(UBIGINT)                                                                                           \
    X(BINARY)                                                                                            \
    X(BIT)                                                                                               \
    X(CHAR)                                                                                              \
    X(DECIMAL)                                                                                           \
    X(DOUBLE)                                                                                            \
    X(FLOAT)                                                                                             \
    X(GUID)                                                                                              \
    X(SINTEGER)                                                                                          \
    X(UINTEGER)                                                                                          \
    X(INTERVAL_DAY)                                                                                      \
    X(INTERVAL_DAY_TO_HOUR)                                                                              \
    X(INTERVAL_DAY_TO_MINUTE)                                                                            \
    X(INTERVAL_DAY_TO_SECOND)                                                                            \
    X(INTERVAL_HOUR)                                                                                     \
    X(INTERVAL_HOUR_TO_MINUTE)                                                                           \
    X(INTERVAL_HOUR_TO_SECOND)                                                                           \
    X(INTERVAL_MINUTE)                                                                                   \
    X(INTERVAL_MINUTE_TO_SECOND)                                                                         \
    X(INTERVAL_MONTH)                                                                                    \
    X(INTERVAL_SECOND)                                                                                   \
    X(INTERVAL_YEAR)                                                                                     \
    X(INTERVAL_YEAR_TO_MONTH)                                                                            \
    X(LONGVARBINARY)                                                                                     \
    X(LONGVARCHAR)                                                                                       \
    X(NUMERIC)                                                                                           \
    X(REAL)                                                                                              \
    X(SSMALLINT)                                                                                         \
    X(USMALLINT)                                                                                         \
    X(STINYINT)                                                                                          \
    X(UTINYINT)                                                                                          \
    X(DATE)                                                                                              \
    X(TIME)                                                                                              \
    X(TIMESTAMP)                                                                                         \
    X(TYPE_DATE)                                                                                         \
    X(TYPE_TIME)                                                                                         \
    X(TYPE_TIMESTAMP)                                                                                    \
    X(VARBINARY)                                                                                         \
    X(VARCHAR)                                                                                           \
    X(WCHAR)                                                                                             \
    X(WLONGVARCHAR)                                                                                      \
    X(WVARCHAR)

// The list has no separators between its entries, so the semicolon has to be part of this macro.
// Because name is an operand of ##, it is pasted as written, even if some included header defines
// a macro with the same name: X(DATE) gives "const varav_wstring& TN_DATE();".
#define VARAV_DECLARE_TN(name) const varav_wstring& TN_##name();
// Needs its own prefix because the lists overlap: CHAR stands in both and yields TN_CHAR and
// LTN_CHAR. The integer names differ, though. TN_BIGINT has no LTN_BIGINT beside it but the pair
// LTN_SBIGINT and LTN_UBIGINT, so one prefix cannot simply be swapped for the other.
#define VARAV_DECLARE_LTN(name) const varav_wstring& LTN_##name();
// Declares one function for each name in the list. Four integer names stand here for eight in the
// local list, which accounts for 39 against 43, so a TN_ name alone does not tell whether the type
// is signed. The lists are not in ZOVType order, and both hold DATE as well as TYPE_DATE while
// ZOVType has a single SQL date code, so a position in a list must not be used as a type code.
VARAV_TYPE_NAMES(VARAV_DECLARE_TN)
VARAV_LOCAL_TYPE_NAMES(VARAV_DECLARE_LTN)
#undef VARAV_DECLARE_TN
#undef VARAV_DECLARE_LTN

// "UNKNOWN": the name of a code without a standard name.
const varav_wstring& TN_UNKNOWN();

// Create-parameter texts.
const varav_wstring& CP_LENGTH();     // "length"
// A text of its own, not a variant of CP_LENGTH: it is two words with a space between them, so
// code that splits create parameters must split at commas and not at spaces.
const varav_wstring& CP_MAX_LENGTH(); // "max length"
// Names two parameters in one text, in the order in which they are written in a declaration such
// as DECIMAL(10,2), where 10 is the precision and 2 the scale. There is no space after the comma,
// which matters to code that compares or splits the text.
const varav_wstring& CP_PREC_SCALE(); // "precision,scale"
// For a type that takes a single number. It is also the beginning of CP_PRECISION's two-parameter
// neighbour "precision,scale", so a prefix comparison cannot tell the two apart; compare the whole
// text.
const varav_wstring& CP_PRECISION();  // "precision"

} // namespace Support
} // namespace Varav

#endif
