// Reads the whole value of a long key column of a stored row from the table's long-data cache,
// where the row's bookmark cell leads: rows keep only the first bytes of a long value, and a
// sort or DISTINCT must compare whole values.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETLONGKEYREADER_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETLONGKEYREADER_H


#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace DSI
{
class TemporaryTableInfo;
}

namespace SQLEngine
{

class ETLongKeyReader
{
public:
    // The information must have a long-data cache and a bookmark column; in_bookmarkOffset is
    // the bookmark cell's offset in a row. Both must outlive the reader.
    ETLongKeyReader(DSI::TemporaryTableInfo& in_info, uint64_t in_bookmarkOffset);
    ~ETLongKeyReader();

    // The whole value of the table column in the row (a pointer to the row's first byte) into
    // out_value; false when the value is NULL.
    bool Read(uint16_t in_column, const uint8_t* in_row, std::vector<uint8_t>& out_value);

private:
    ETLongKeyReader(const ETLongKeyReader&) = delete;
    ETLongKeyReader& operator=(const ETLongKeyReader&) = delete;

    DSI::TemporaryTableInfo& m_info;
    uint64_t m_bookmarkOffset;
    std::map<uint16_t, std::unique_ptr<Support::SqlData>> m_buffers;
};

} // namespace SQLEngine
} // namespace Varav

#endif
