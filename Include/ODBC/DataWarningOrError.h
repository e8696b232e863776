// A problem with one value of a fetched row (a missing indicator, a truncated value): the cursor
// that catches it posts it as a warning or an error record on the row and column it names, and
// marks the row's status instead of ending the fetch.
#ifndef VARAV_ODBC_DATAWARNINGORERROR_H
#define VARAV_ODBC_DATAWARNINGORERROR_H

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace ODBC
{

class DataWarningOrError : public Support::ErrorException
{
public:
    DataWarningOrError(bool in_isError, Support::DiagState in_stateKey, const Support::varav_wstring& in_msgKey,
                       int in_rowNum, int in_colNum);
    ~DataWarningOrError() override;

    // True when the value makes the row an error; false for a warning.
    bool IsError() const { return m_isError; }

private:
    bool m_isError;
};

} // namespace ODBC
} // namespace Varav

#endif
