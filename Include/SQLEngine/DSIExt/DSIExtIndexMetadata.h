// The plain description of an index: name, kind, owned columns, primary-key and unique flags.
// It describes an index for the catalog functions but is never chosen for a seek.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXMETADATA_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXMETADATA_H

#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "Support/AutoVector.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtIndexMetadata : public IIndexMetadata
{
public:
    // Takes the columns over and leaves io_columns empty; neither primary key nor unique.
    DSIExtIndexMetadata(const Support::varav_wstring& in_name, DSIExtIndexType in_type,
                        Support::AutoVector<DSIExtIndexColumn>& io_columns);

    ~DSIExtIndexMetadata() override {}

    const std::vector<DSIExtIndexColumn*>& GetIndexColumns() const override { return m_columns; }
    const Support::varav_wstring& GetName() const override { return m_name; }
    DSIExtIndexType GetType() const override { return m_type; }
    bool IsPrimaryKey() const override { return m_isPrimaryKey; }
    bool IsUnique() const override { return m_isUnique; }

    void SetPrimaryKey(bool in_isPrimaryKey) { m_isPrimaryKey = in_isPrimaryKey; }
    void SetType(DSIExtIndexType in_type) { m_type = in_type; }
    void SetUnique(bool in_isUnique) { m_isUnique = in_isUnique; }

private:
    Support::varav_wstring m_name;
    DSIExtIndexType m_type;
    Support::AutoVector<DSIExtIndexColumn> m_columns;
    bool m_isPrimaryKey;
    bool m_isUnique;
};

} // namespace SQLEngine
} // namespace Varav

#endif
