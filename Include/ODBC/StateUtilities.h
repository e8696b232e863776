// The process-wide SQLSTATE tables of the diagnostics: the ODBC 2.x SQLSTATE of each 3.x state,
// the class and subclass origins, and which diagnostic states ODBC itself defines. Read-only.
#ifndef VARAV_ODBC_STATEUTILITIES_H
#define VARAV_ODBC_STATEUTILITIES_H

#include "Support/DiagState.h"
#include "Support/SQLState.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace ODBC
{

class StateUtilities
{
public:
    // The 3.x SQLSTATE of a diagnostic state in 0..106.
    static Support::SQLState GetODBC3xState(Support::DiagState in_stateKey);

    // The 2.x SQLSTATE an ODBC 2 application reads; a state the table does not hold becomes
    // 01000 (class 01) or S1000 (anything else).
    static Support::SQLState ConvertODBC3xTo2xState(const Support::SQLState& in_state);

    // "ODBC 3.0" for class IM, "ISO 9075" otherwise.
    static const Support::varav_wstring& GetClassOrigin(const Support::SQLState& in_state);

    // "ODBC 3.0" for the states ODBC defines itself, "ISO 9075" otherwise.
    static const Support::varav_wstring& GetSubclassOrigin(int in_stateKey);

    // False for values outside 0..106.
    static bool IsStateODBCSpecific(int in_stateKey);

    static const char* const ISO_9075_ORIGIN;
    static const char* const ODBC_3_ORIGIN;
    static const Support::SQLState DEFAULT_WARNING_SQLSTATE;
    static const Support::SQLState DEFAULT_ERROR_SQLSTATE;
};

} // namespace ODBC
} // namespace Varav

#endif
