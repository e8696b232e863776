/*
 * Builds an exception from a diagnostic state, message key and row and column position, with a
 * flag telling an error from a warning.
 */
#include "ODBC/DataWarningOrError.h"

#include "ODBC/ODBCComponent.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

DataWarningOrError::DataWarningOrError(bool in_isError, DiagState in_stateKey, const varav_wstring& in_msgKey,
                                       int in_rowNum, int in_colNum)
    : ErrorException(in_stateKey, ODBC_COMPONENT_ID, in_msgKey, in_rowNum, in_colNum), m_isError(in_isError)
{
}

DataWarningOrError::~DataWarningOrError() {}

} // namespace ODBC
} // namespace Varav
