// A result that rows are appended to and written into, then read back with any cursor
// movement.
#ifndef VARAV_DSI_ITEMPORARYTABLE_H
#define VARAV_DSI_ITEMPORARYTABLE_H

#include "DSI/Client/IResult.h"

namespace Varav
{
namespace DSI
{

class ITemporaryTable : public IResult
{
public:
    virtual ~ITemporaryTable() {}

    // Appends an all-NULL row; with in_makeCurrent the following WriteData calls write it.
    virtual void AppendRow(bool in_makeCurrent) = 0;

    // Writes the current row's cell; true when the value was cut to the cell.
    virtual bool WriteData(uint16_t in_column, Support::SqlData* in_data, uint32_t in_offset) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
