/*
 * Maps the driver's diagnostic states to five-character SQLSTATE codes and offers the basic
 * operations on such a code. A state is used directly as an index into a constant table, so the
 * order of the table has to follow the DiagState enumeration exactly. Codes that arrive as text
 * take another path: they are trimmed, then padded or cut to five characters. Clearing, testing
 * and comparing all work on the raw bytes of the stored code.
 */
#include "Support/SQLState.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

// Indexed by DiagState; constant-initialised, so it is ready before any static initialiser that
// throws or maps an error runs.
constexpr SQLState g_stateLookupTable[] = {
    SQLState("01000"), // 0 DIAG_GENERAL_WARNING
    SQLState("01001"), // 1 DIAG_CURSOR_OP_CONFLICT
    SQLState("01002"), // 2 DIAG_DISCONNECT_ERROR
    SQLState("01003"), // 3 DIAG_NULL_ELIM_IN_SET_FUNC
    SQLState("01004"), // 4 DIAG_STR_RIGHT_TRUNC_WARNING
    SQLState("01006"), // 5 DIAG_PRIV_NOT_REVOKED
    SQLState("01007"), // 6 DIAG_PRIV_NOT_GRANTED
    SQLState("01S00"), // 7 DIAG_INVALID_CONN_STR_ATTR
    SQLState("01S01"), // 8 DIAG_ERROR_IN_ROW
    SQLState("01S02"), // 9 DIAG_OPT_VAL_CHANGED
    SQLState("01S05"), // 10 DIAG_CANCEL_TREATED_AS_CLOSE
    SQLState("01S06"), // 11 DIAG_FETCH_BEFORE_FIRST_ROWSET
    SQLState("01S07"), // 12 DIAG_FRACTIONAL_TRUNC
    SQLState("01S08"), // 13 DIAG_ERROR_SAVING_FILE_DSN
    SQLState("01S09"), // 14 DIAG_INVALID_KEYWORD
    SQLState("07001"), // 15 DIAG_WRONG_NUM_PARAMS
    SQLState("07002"), // 16 DIAG_COUNT_FIELD_INCORRECT
    SQLState("07005"), // 17 DIAG_PREP_STMT_NOT_CURSOR_SPEC
    SQLState("07006"), // 18 DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION
    SQLState("07009"), // 19 DIAG_INVALID_DESC_INDEX
    SQLState("07S01"), // 20 DIAG_INVALID_USE_OF_DEFAULT_PARAM
    SQLState("08001"), // 21 DIAG_UNABLE_TO_ESTABLISH_CONN
    SQLState("08002"), // 22 DIAG_CONN_NAME_IN_USE
    SQLState("08003"), // 23 DIAG_CONN_DOES_NOT_EXIST
    SQLState("08004"), // 24 DIAG_SERVER_REJECTED_CONN
    SQLState("08007"), // 25 DIAG_CONN_FAILURE_DURING_TRANSACTION
    SQLState("08S01"), // 26 DIAG_COMM_LINK_FAILURE
    SQLState("21000"), // 27 DIAG_CARDINALITY_VIOLATION
    SQLState("21S01"), // 28 DIAG_INSERT_VALUE_LIST_MISMATCH
    SQLState("21S02"), // 29 DIAG_DERIVED_TABLE_DEGREE_MISMATCH
    SQLState("22001"), // 30 DIAG_STR_RIGHT_TRUNC_ERR
    SQLState("22002"), // 31 DIAG_INDICATOR_VAR_REQUIRED
    SQLState("22003"), // 32 DIAG_NUMERIC_VAL_OUT_OF_RANGE
    SQLState("22007"), // 33 DIAG_INVALID_DATETIME_FORMAT
    SQLState("22008"), // 34 DIAG_DATETIME_FIELD_OVERFLOW
    SQLState("22012"), // 35 DIAG_DIVISION_BY_ZERO
    SQLState("22015"), // 36 DIAG_INTERVAL_FIELD_OVERFLOW
    SQLState("22018"), // 37 DIAG_INVALID_CHAR_VAL_FOR_CAST
    SQLState("22019"), // 38 DIAG_INVALID_ESCAPE_CHAR
    SQLState("22025"), // 39 DIAG_INVALID_ESCAPE_SEQ
    SQLState("22026"), // 40 DIAG_STR_LEN_MISMATCH
    SQLState("23000"), // 41 DIAG_INTEGRITY_CONSTRAINT_VIOLATION
    SQLState("24000"), // 42 DIAG_INVALID_CURSOR_STATE
    SQLState("25000"), // 43 DIAG_INVALID_TRANSACTION_STATE
    SQLState("25S01"), // 44 DIAG_TRANSACTION_STATE_UNKNOWN
    SQLState("25S02"), // 45 DIAG_TRANSACTION_STILL_ACTIVE
    SQLState("25S03"), // 46 DIAG_TRANSACTION_ROLLED_BACK
    SQLState("28000"), // 47 DIAG_INVALID_AUTH_SPEC
    SQLState("34000"), // 48 DIAG_INVALID_CURSOR_NAME
    SQLState("3C000"), // 49 DIAG_DUPLICATE_CURSOR_NAME
    SQLState("3D000"), // 50 DIAG_INVALID_CATALOG_NAME
    SQLState("3F000"), // 51 DIAG_INVALID_SCHEMA_NAME
    SQLState("40001"), // 52 DIAG_SERIALIZATION_FAILURE
    SQLState("40002"), // 53 DIAG_ROLLBACK_INTEGRITY_CONSTRAINT_VIOLATION
    SQLState("40003"), // 54 DIAG_STMT_COMPLETION_UNKNOWN
    SQLState("42000"), // 55 DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION
    SQLState("42S01"), // 56 DIAG_BASE_TABLE_OR_VIEW_EXISTS
    SQLState("42S02"), // 57 DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND
    SQLState("42S11"), // 58 DIAG_INDEX_EXISTS
    SQLState("42S12"), // 59 DIAG_INDEX_NOT_FOUND
    SQLState("42S21"), // 60 DIAG_COLUMN_EXISTS
    SQLState("42S22"), // 61 DIAG_COLUMN_NOT_FOUND
    SQLState("44000"), // 62 DIAG_WITH_CHECK_OPTION_VIOLATION
    SQLState("HY000"), // 63 DIAG_GENERAL_ERROR
    SQLState("HY001"), // 64 DIAG_MEM_ALLOC_ERR
    SQLState("HY003"), // 65 DIAG_INVALID_APP_BUFFER_TYPE
    SQLState("HY004"), // 66 DIAG_INVALID_SQL_DATA_TYPE
    SQLState("HY007"), // 67 DIAG_STMT_NOT_PREPARED
    SQLState("HY008"), // 68 DIAG_OPERATION_CANCELED
    SQLState("HY009"), // 69 DIAG_INVALID_USE_OF_NULL_PTR
    SQLState("HY010"), // 70 DIAG_FUNC_SEQUENCE_ERR
    SQLState("HY011"), // 71 DIAG_ATTR_CANNOT_BE_SET_NOW
    SQLState("HY012"), // 72 DIAG_INVALID_TRANSACTION_OP_CODE
    SQLState("HY013"), // 73 DIAG_MEM_MANAGEMENT_ERR
    SQLState("HY014"), // 74 DIAG_HANDLE_LIMIT_EXCEEDED
    SQLState("HY015"), // 75 DIAG_NO_CURSOR_NAME_AVAILABLE
    SQLState("HY016"), // 76 DIAG_CANNOT_MODIFY_IRD
    SQLState("HY017"), // 77 DIAG_INVALID_USE_OF_AUTO_DESC
    SQLState("HY018"), // 78 DIAG_SERVER_DECLINED_CANCEL
    SQLState("HY019"), // 79 DIAG_NON_CHAR_BINARY_DATA_IN_PIECES
    SQLState("HY020"), // 80 DIAG_CONCAT_NULL_VALUE
    SQLState("HY021"), // 81 DIAG_INCONSISTENT_DESC_INFO
    SQLState("HY024"), // 82 DIAG_INVALID_ATTR_VALUE
    SQLState("HY090"), // 83 DIAG_INVALID_STR_OR_BUFFER_LEN
    SQLState("HY091"), // 84 DIAG_INVALID_DESC_FIELD_ID
    SQLState("HY092"), // 85 DIAG_INVALID_ATTR_OPT_ID
    SQLState("HY095"), // 86 DIAG_FUNC_TYPE_OUT_OF_RANGE
    SQLState("HY096"), // 87 DIAG_INVALID_INFO_TYPE
    SQLState("HY097"), // 88 DIAG_COLUMN_TYPE_OUT_OF_RANGE
    SQLState("HY098"), // 89 DIAG_SCOPE_TYPE_OUT_OF_RANGE
    SQLState("HY099"), // 90 DIAG_NULLABLE_TYPE_OUT_OF_RANGE
    SQLState("HY100"), // 91 DIAG_UNIQUENESS_OPT_OUT_OF_RANGE
    SQLState("HY101"), // 92 DIAG_ACCURACY_OPT_OUT_OF_RANGE
    SQLState("HY103"), // 93 DIAG_INVALID_RETRIEVAL_CODE
    SQLState("HY104"), // 94 DIAG_INVALID_PRECISION_OR_SCALE
    SQLState("HY105"), // 95 DIAG_INVALID_PARAM_TYPE
    SQLState("HY106"), // 96 DIAG_FETCH_TYPE_OUT_OF_RANGE
    SQLState("HY107"), // 97 DIAG_ROW_VAL_OUT_OF_RANGE
    SQLState("HY109"), // 98 DIAG_INVALID_CURSOR_POSITION
    SQLState("HY110"), // 99 DIAG_INVALID_DRIVER_COMPLETION
    SQLState("HY111"), // 100 DIAG_INVALID_BOOKMARK_VALUE
    SQLState("HYC00"), // 101 DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED
    SQLState("HYT00"), // 102 DIAG_TIMEOUT_EXPIRED
    SQLState("HYT01"), // 103 DIAG_CONN_TIMEOUT_EXPIRED
    SQLState("IM007"), // 104 DIAG_DIALOG_PROHIBITED
    SQLState("IM008"), // 105 DIAG_DIALOG_FAILED
    SQLState("IM009"), // 106 DIAG_UNABLE_TO_LOAD_TRANSLATION_DLL
};
// Catches an entry added to or removed from only one side. It compares counts, not order, so two
// swapped rows would still compile and report the wrong codes; a new state needs its row at the
// same position as its enumerator.
static_assert(NUM_DIAG_STATES == sizeof(g_stateLookupTable) / sizeof(g_stateLookupTable[0]),
              "one SQLSTATE per diagnostic state");

// The characters FromString strips from both ends; white space inside the text is kept.
const char WHITE_SPACE[] = " \t\n\v\f\r";

} // namespace

// Copies the table entry at the state's index, so 63 gives HY000. The index is not checked, so
// in_state has to be a real state below NUM_DIAG_STATES; the count itself lies one past the end.
SQLState::SQLState(DiagState in_state) : SQLState(g_stateLookupTable[in_state])
{
}

// Sets every byte to zero, which is the one content IsSet reports as not set. This differs from
// the code "00000", which consists of digit characters.
void SQLState::Clear()
{
    memset(m_state, 0, sizeof(m_state));
}

bool SQLState::IsSet() const
{
    for (size_t i = 0; i < sizeof(m_state); ++i)
    {
        // Tests for a zero byte, not for the character '0', so an object holding "00000" counts as
        // set. One non-zero byte anywhere is enough.
        if (0 != m_state[i])
        {
            return true;
        }
    }
    return false;
}

bool SQLState::operator==(const SQLState& in_other) const
{
    // Compares the whole array, whatever zero bytes it contains, so letter case matters and two
    // cleared objects are equal.
    return 0 == memcmp(m_state, in_other.m_state, sizeof(m_state));
}

// Accepts text of any length and does not check that it is a known or well-formed SQLSTATE. The
// parameter is taken by value because it is trimmed in place.
SQLState SQLState::FromString(std::string in_text)
{
    const size_t first = in_text.find_first_not_of(WHITE_SPACE);
    // Empty text and text made only of white space both end up here and yield "00000".
    if (std::string::npos == first)
    {
        in_text.clear();
    }
    else
    {
        const size_t last = in_text.find_last_not_of(WHITE_SPACE);
        // Both positions are inclusive, hence the + 1: for " 42S02 " first is 1 and last is 5,
        // which gives 5 characters.
        in_text = in_text.substr(first, last - first + 1);
    }

    // Starting from zeros pads short input on the right, so "42S" becomes "42S00". The sixth
    // element is the terminator.
    char text[6] = "00000";
    // At most five characters are copied, so the terminator survives and longer input is cut:
    // "HY000123" becomes "HY000".
    memcpy(text, in_text.data(), (in_text.size() < 5) ? in_text.size() : 5);
    return SQLState(text);
}

} // namespace Support
} // namespace Varav
