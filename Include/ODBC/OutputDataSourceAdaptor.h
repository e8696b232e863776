// Where the parts of one output value come from: a cell of the current result row, or the
// value of an output parameter. The output converters ask it for parts by byte offset.
#ifndef VARAV_ODBC_OUTPUTDATASOURCEADAPTOR_H
#define VARAV_ODBC_OUTPUTDATASOURCEADAPTOR_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlCData;
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{

class OutputDataSourceAdaptor
{
public:
    virtual ~OutputDataSourceAdaptor() {}

    // The buffer holding the part of the value from in_offset, at most in_maxSize bytes (-1
    // for all); it is marked NULL for a NULL value. Updates the more-data flag.
    virtual Support::SqlData* GetData(int32_t in_offset, int32_t in_maxSize) = 0;

    // Hands over a new value buffer (output parameters only).
    virtual void ResetSqlData(Support::SqlData* in_data) = 0;

    // True when the whole value is in memory: what remains of it can be measured.
    virtual bool IsValueWhole() { return false; }

    // The next value starts: what an adaptor kept of the last one is read again.
    virtual void Restart() {}

    // The application's buffer for the next part, before the part is read: an adaptor whose
    // value must not be handed out in parts into so small a buffer refuses it here, by throwing.
    // Nothing by default.
    virtual void CheckRoom(const Support::SqlCData& in_target) { (void)in_target; }

    Support::SqlData* GetSqlData() const { return m_data; }
    Support::SqlTypeMetadata* GetMetadata() const { return m_metadata; }
    uint16_t GetColumn() const { return m_column; }

    // True while parts of the value remain to be delivered.
    bool HasMoreData() const { return m_hasMoreData; }
    void SetMoreData(bool in_hasMoreData) { m_hasMoreData = in_hasMoreData; }

    OutputDataSourceAdaptor(const OutputDataSourceAdaptor&) = delete;
    OutputDataSourceAdaptor& operator=(const OutputDataSourceAdaptor&) = delete;

protected:
    OutputDataSourceAdaptor(Support::SqlData* in_data, Support::SqlTypeMetadata* in_metadata,
                            uint16_t in_column)
        : m_data(in_data), m_metadata(in_metadata), m_column(in_column)
    {
    }

    Support::SqlData* m_data;
    Support::SqlTypeMetadata* m_metadata;
    uint16_t m_column;
    bool m_hasMoreData = true;
};

} // namespace ODBC
} // namespace Varav

#endif
