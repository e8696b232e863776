// Character data whose encoding is already the application's: copied as bytes, a part at a
// time, each part followed by a terminator of N zero bytes (the code unit size).
#ifndef VARAV_ODBC_OUTPUTDATACOPYSTRATEGY_H
#define VARAV_ODBC_OUTPUTDATACOPYSTRATEGY_H

#include "ODBC/OutputDataMultipartStrategy.h"

namespace Varav
{
namespace ODBC
{

template <int N> class OutputDataCopyStrategy : public OutputDataMultipartStrategy
{
public:
    OutputDataCopyStrategy(OutputDataMultipartConverter& in_converter, OutputDataSourceAdaptor& in_adaptor,
                           int16_t in_cType, bool in_isBound)
        : OutputDataMultipartStrategy(in_converter, in_adaptor, in_cType, true, in_isBound)
    {
    }

    bool Convert(SQLLEN* out_length, SQLLEN* out_indicator) override;

protected:
    void ChildReInitialize() override;

private:
    // Lengths after a part: total is the part's length, copied the bytes written.
    void SetLengthAndIndicatorPointers(SQLLEN* out_length, SQLLEN* out_indicator, int64_t in_total,
                                       int64_t in_copied);

    // The length of the current value, found at its first cut part (-1 before).
    int64_t m_valueLength = -1;
};

extern template class OutputDataCopyStrategy<1>;
extern template class OutputDataCopyStrategy<2>;
extern template class OutputDataCopyStrategy<4>;

} // namespace ODBC
} // namespace Varav

#endif
