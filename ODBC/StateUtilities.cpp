/*
 * Translates ODBC 3 SQLSTATEs into their ODBC 2 names and tells whether a state's class and
 * subclass come from ISO 9075 or from ODBC. The translation searches three tables in turn and
 * falls back on a general state. The class origin is read from the text of the state, the subclass
 * origin from its numeric key, so the two can differ for one state.
 */
#include "ODBC/StateUtilities.h"

#include <cstring>
#include <iterator>

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

namespace
{

struct StateMapping
{
    const char* m_from;
    const char* m_to;
};

// The ODBC 2 names of ODBC 3 SQLSTATEs, as the ODBC reference maps them. States in none of the
// tables below become 01000 (class 01) or S1000; a state of classes S0 and S1, or another 2.x
// name kept here (01S03, 37000...), is already 2.x and passes through. A 3.x state with two 2.x
// names (07009: S1002 for a column, S1093 for a parameter) takes the first.
const char* const SAME_IN_BOTH[] = {
    "01000", "01002", "01004", "01006", "01S00", "01S01", "01S02", "01S03", "01S04", "01S05", "07001",
    "07006", "08001", "08002", "08003", "08004", "08007", "08S01", "21000", "21S01", "21S02", "22001",
    "22003", "22005", "22008", "22012", "22026", "23000", "24000", "25000", "28000", "34000", "37000",
    "3C000", "40001", "42000", "70100", "IM007", "IM008", "IM009",
};

// HYnnn becomes S1nnn.
const char* const HY_TO_S1[] = {
    "HY001", "HY003", "HY004", "HY008", "HY009", "HY010", "HY011", "HY012", "HY015", "HY090",
    "HY091", "HY092", "HY093", "HY095", "HY096", "HY097", "HY098", "HY099", "HY100", "HY101",
    "HY103", "HY104", "HY105", "HY106", "HY107", "HY109", "HY110", "HY111", "HYC00",
};

// Renames that the HY to S1 rule does not give: HY019, for example, becomes 22003 and not S1019.
// The mapping cannot be reversed, as HYT00 and HYT01 both become S1T00.
const StateMapping RENAMED[] = {
    {"42S01", "S0001"}, {"42S02", "S0002"}, {"42S11", "S0011"}, {"42S12", "S0012"},
    {"42S21", "S0021"}, {"42S22", "S0022"}, {"07005", "24000"}, {"07009", "S1002"},
    {"22007", "22008"}, {"22018", "22005"}, {"HY018", "70100"}, {"HY019", "22003"},
    {"HY024", "S1009"}, {"HYT00", "S1T00"}, {"HYT01", "S1T00"},
};

// The states (by DiagState) that ODBC defines itself rather than the SQL standard.
const int ODBC_SPECIFIC_STATES[] = {
    DIAG_INVALID_CONN_STR_ATTR,          DIAG_ERROR_IN_ROW,
    DIAG_OPT_VAL_CHANGED,                DIAG_FETCH_BEFORE_FIRST_ROWSET,
    DIAG_FRACTIONAL_TRUNC,               DIAG_INVALID_USE_OF_DEFAULT_PARAM,
    DIAG_COMM_LINK_FAILURE,              DIAG_INSERT_VALUE_LIST_MISMATCH,
    DIAG_DERIVED_TABLE_DEGREE_MISMATCH,  DIAG_TRANSACTION_STATE_UNKNOWN,
    DIAG_TRANSACTION_STILL_ACTIVE,       DIAG_TRANSACTION_ROLLED_BACK,
    DIAG_BASE_TABLE_OR_VIEW_EXISTS,      DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND,
    DIAG_INDEX_EXISTS,                   DIAG_INDEX_NOT_FOUND,
    DIAG_COLUMN_EXISTS,                  DIAG_COLUMN_NOT_FOUND,
    DIAG_FUNC_TYPE_OUT_OF_RANGE,         DIAG_COLUMN_TYPE_OUT_OF_RANGE,
    DIAG_SCOPE_TYPE_OUT_OF_RANGE,        DIAG_NULLABLE_TYPE_OUT_OF_RANGE,
    DIAG_UNIQUENESS_OPT_OUT_OF_RANGE,    DIAG_ACCURACY_OPT_OUT_OF_RANGE,
    DIAG_INVALID_PARAM_TYPE,             DIAG_ROW_VAL_OUT_OF_RANGE,
    DIAG_INVALID_CURSOR_POSITION,        DIAG_INVALID_DRIVER_COMPLETION,
    DIAG_INVALID_BOOKMARK_VALUE,         DIAG_TIMEOUT_EXPIRED,
    DIAG_CONN_TIMEOUT_EXPIRED,           DIAG_DIALOG_PROHIBITED,
    DIAG_DIALOG_FAILED,
};

// Compares exactly five characters, so both texts must be at least that long; the terminator is
// not looked at.
bool SameState(const char* in_left, const SQLState& in_right)
{
    return 0 == std::memcmp(in_left, in_right.c_str(), 5);
}

} // namespace

// GetClassOrigin and GetSubclassOrigin keep their own wide copies of these two texts, so a change
// has to be made in all three places.
const char* const StateUtilities::ISO_9075_ORIGIN = "ISO 9075";
const char* const StateUtilities::ODBC_3_ORIGIN = "ODBC 3.0";
const SQLState StateUtilities::DEFAULT_WARNING_SQLSTATE("01000");
const SQLState StateUtilities::DEFAULT_ERROR_SQLSTATE("S1000");

SQLState StateUtilities::GetODBC3xState(DiagState in_stateKey)
{
    return SQLState(in_stateKey);
}

// Works from the most specific answer to the most general: HY010 becomes S1010 by pattern, 42S02
// becomes S0002 by table, and a state found nowhere gets a default.
SQLState StateUtilities::ConvertODBC3xTo2xState(const SQLState& in_state)
{
    const char* const text = in_state.c_str();
    // Without this early return, a state already in 2.x form such as S1010 would match no table
    // and end as S1000.
    if ((text[0] == 'S') && ((text[1] == '0') || (text[1] == '1')))
    {
        return in_state;
    }
    for (const char* state : SAME_IN_BOTH)
    {
        if (SameState(state, in_state))
        {
            return in_state;
        }
    }
    for (const char* state : HY_TO_S1)
    {
        if (SameState(state, in_state))
        {
            // The last three characters are kept, letters included, so HYC00 becomes S1C00; the
            // final 0 terminates the string.
            const char renamed[6] = {'S', '1', state[2], state[3], state[4], 0};
            return SQLState(renamed);
        }
    }
    for (const StateMapping& mapping : RENAMED)
    {
        if (SameState(mapping.m_from, in_state))
        {
            return SQLState(mapping.m_to);
        }
    }
    // Only the class still counts here: 01S06 becomes 01000, while 22002 and HY000 become S1000.
    return ((in_state.c_str()[0] == '0') && (in_state.c_str()[1] == '1')) ? DEFAULT_WARNING_SQLSTATE
                                                                          : DEFAULT_ERROR_SQLSTATE;
}

// Only class IM is attributed to ODBC. The returned reference is to a function-local static, so it
// stays valid after the call.
const varav_wstring& StateUtilities::GetClassOrigin(const SQLState& in_state)
{
    static const varav_wstring iso(L"ISO 9075");
    static const varav_wstring odbc(L"ODBC 3.0");
    return ((in_state.c_str()[0] == 'I') && (in_state.c_str()[1] == 'M')) ? odbc : iso;
}

const varav_wstring& StateUtilities::GetSubclassOrigin(int in_stateKey)
{
    static const varav_wstring iso(L"ISO 9075");
    static const varav_wstring odbc(L"ODBC 3.0");
    return IsStateODBCSpecific(in_stateKey) ? odbc : iso;
}

// A linear search, so the order of the table does not matter; a key that is not listed, even one
// that is no DiagState at all, counts as not specific to ODBC.
bool StateUtilities::IsStateODBCSpecific(int in_stateKey)
{
    for (int state : ODBC_SPECIFIC_STATES)
    {
        if (state == in_stateKey)
        {
            return true;
        }
    }
    return false;
}

} // namespace ODBC
} // namespace Varav
