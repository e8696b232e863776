// Moves character and binary values into character and binary buffers a part at a time: one
// part for a bound column or an output parameter, further parts for SQLGetData, which reads the
// text of a number in parts too. Truncation is reported as the warning 01004 on the
// converter's row and column.
#ifndef VARAV_ODBC_OUTPUTDATAMULTIPARTCONVERTER_H
#define VARAV_ODBC_OUTPUTDATAMULTIPARTCONVERTER_H

#include "ODBC/OutputDataConverter.h"
#include "ODBC/OutputDataMultipartStrategy.h"

namespace Varav
{
namespace DSI
{
class IResult;
}
namespace Support
{
class SqlCData;
}

namespace ODBC
{

class OutputDataMultipartConverter : public OutputDataConverter
{
public:
    // Over the output parameter's value buffer (not owned); bound.
    static Support::AutoPtr<OutputDataMultipartConverter>
    MakeNewOutputParameterMultipartConverter(Support::IWarningListener& in_diagManager, uint16_t in_parameter,
                                             Support::SqlData* in_data);

    // Over a result's column (1-based); bound for a bound column, not for SQLGetData.
    static Support::AutoPtr<OutputDataMultipartConverter>
    MakeNewResultSetMultipartConverter(Support::IWarningListener& in_diagManager, uint16_t in_column,
                                       DSI::IResult* in_result, bool in_isBound);

    // Over the text of a result's number column (1-based), for SQLGetData into SQL_C_CHAR and
    // SQL_C_WCHAR (NumberTextAdaptor::IsNumberAsText): the parts of the text whole, never cut.
    static Support::AutoPtr<OutputDataMultipartConverter>
    MakeNewNumberTextConverter(Support::IWarningListener& in_diagManager, uint16_t in_column,
                               DSI::IResult* in_result);

    // Whether a pair of ODBC SQL and C type codes goes through a multipart converter.
    static bool RequiresMultipartConverter(int16_t in_sqlType, int16_t in_cType);

    ~OutputDataMultipartConverter() override;

    // Chooses the strategy for the C type: binary conversion into SQL_C_BINARY or from a
    // binary source, a copy when the encodings agree, transcoding otherwise.
    void InitializeStrategy(int16_t in_cType);

    // Starts the next value: the adaptor and the strategy go back to its first byte.
    void Restart();

    // Delivers the next part of the current value into the target (not owned) for the row:
    // true when the value was truncated, in which case 01004 is posted. The strategy follows
    // the target's C type.
    bool Convert(Support::SqlCData& io_target, SQLLEN* out_length, SQLLEN* out_indicator, int32_t in_row);

    // True while the current value has parts left (SQLGetData answers SQL_NO_DATA after).
    bool HasMoreData() const { return !m_strategy.IsNull() && m_strategy->HasMoreData(); }

    // Drops the strategy (the column lost its binding).
    void Clear() { m_strategy = Support::AutoPtr<OutputDataMultipartStrategy>(); }

    bool IsBound() const { return m_isBound; }

private:
    OutputDataMultipartConverter(Support::AutoPtr<OutputDataSourceAdaptor> in_adaptor,
                                 Support::IWarningListener& in_diagManager, uint16_t in_column,
                                 bool in_isBound);

    // A copy needs a character source in the encoding the application reads.
    bool CanCopy(int16_t in_cType) const;

    Support::AutoPtr<OutputDataMultipartStrategy> CreateNewOutputDataCopyStrategy(int16_t in_cType);

    Support::AutoPtr<OutputDataMultipartStrategy> m_strategy;
    bool m_isBound;
};

} // namespace ODBC
} // namespace Varav

#endif
