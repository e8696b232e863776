// The ordered columns of a result set, owning them or not as fixed when it is made.
#ifndef VARAV_DSI_CLIENT_DSIRESULTSETCOLUMNS_H
#define VARAV_DSI_CLIENT_DSIRESULTSETCOLUMNS_H

#include "DSI/Client/IColumns.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class DSIResultSetColumns : public IColumns
{
public:
    explicit DSIResultSetColumns(bool in_ownsColumns = true);
    virtual ~DSIResultSetColumns();

    // Throws BadColumnException "InvalidColumnNum" for an index at or past the end.
    virtual IColumn* GetColumn(uint16_t in_index) const override;
    virtual uint16_t GetColumnCount() const override;
    virtual void LogColumns(Support::ILogger* in_log) override;

    // The first column whose name equals the name exactly; BadColumnException
    // "InvalidColumnName" when there is none.
    virtual IColumn* GetColumn(const char* in_name) const;
    virtual IColumn* GetColumn(const Support::varav_wstring& in_name) const;
    virtual uint16_t GetColumnIndex(const char* in_name) const;
    virtual uint16_t GetColumnIndex(const Support::varav_wstring& in_name) const;

    // A column that cannot be stored for lack of memory is destroyed before the failure
    // propagates, whatever the owns flag says.
    void AddColumn(IColumn* in_column);
    // An index at or past the end appends.
    void InsertColumn(IColumn* in_column, uint16_t in_index);

    // The removed column now belongs to the caller.
    IColumn* RemoveColumn(uint16_t in_index);
    IColumn* RemoveColumn(const Support::varav_wstring& in_name);
    IColumn* RemoveColumn(const char* in_name);
    void RemoveAllColumns();

private:
    DSIResultSetColumns(const DSIResultSetColumns&) = delete;
    DSIResultSetColumns& operator=(const DSIResultSetColumns&) = delete;

    std::vector<IColumn*> m_columns;
    bool m_ownsColumns;
};

} // namespace DSI
} // namespace Varav

#endif
