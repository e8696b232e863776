// Reads a parameter's SQL value as an Avatica request carries it: integers widened to 64 bits,
// dates as days and times and timestamps as milliseconds since the epoch, and a value sent at
// execution as the one value its pieces make.
#ifndef VARAV_VIDOVEV_POPARAMETERVALUEREADER_H
#define VARAV_VIDOVEV_POPARAMETERVALUEREADER_H

#include "DriverSupport/DSConversionUtils.h"
#include "SQLEngine/DSIExt/PushedParamData.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace Varav
{
namespace Vidovev
{

class POParameterValueReader
{
public:
    // The integer of in_width bytes (1, 2, 4 or 8) in the value's buffer.
    static int64_t ReadInteger(Support::SqlData& in_value, size_t in_width, bool in_isUnsigned);

    // Days for a date, milliseconds for a time or timestamp, counted in the calendar the server
    // reads them in; a value the epoch count cannot hold is refused with 22008
    // ("POParameterDateTimeOutOfRange", the SQL type as parameter).
    static int64_t ReadDateTime(int16_t in_sqlType, Support::SqlData& in_value,
                                DriverSupport::DSConversionUtils::Calendar in_calendar);

    // The value of a parameter sent at execution: its pieces joined into a value of the type it
    // was bound with, which out_value holds (and out_type its type). Null, holding nothing, when
    // the one piece sent was SQL_NULL_DATA (a piece without data). A value of a fixed length
    // that the pieces do not fill exactly raises "CantPushFixedLengthDataInParts".
    static Support::SqlData* JoinPieces(int16_t in_sqlType, const std::list<SQLEngine::PushedParamData>& in_pieces,
                                        Support::AutoPtr<Support::SqlTypeMetadata>& out_type,
                                        Support::AutoPtr<Support::SqlData>& out_value);
};

} // namespace Vidovev
} // namespace Varav

#endif
