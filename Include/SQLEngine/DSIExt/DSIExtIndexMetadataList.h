// The owning list of a table's indexes in insertion order; names compare with or without
// regard to case, as the list was made.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXMETADATALIST_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXMETADATALIST_H

#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtIndexMetadataList : public IIndexMetadataList
{
public:
    explicit DSIExtIndexMetadataList(bool in_isCaseSensitive);

    // Takes the entries over in their order and leaves io_entries empty.
    DSIExtIndexMetadataList(Support::AutoVector<IIndexMetadata>& io_entries, bool in_isCaseSensitive);

    ~DSIExtIndexMetadataList() override {}

    // A position not below the count is refused (InvalidArgument).
    IIndexMetadata* GetIndexMetadata(uint32_t in_position) const override;
    IIndexMetadata* GetIndexMetadata(const Support::varav_wstring& in_name) const override;
    uint32_t GetIndexCount() const override;

    // Refuses an empty pointer and a name already in the list, leaving the list as it was.
    void AddIndexMetadata(Support::AutoPtr<IIndexMetadata> in_entry);

    // Later entries move up by one. A position not below the count is refused.
    Support::AutoPtr<IIndexMetadata> RemoveIndexMetadata(uint32_t in_position);

    // An empty pointer when no index has the name.
    Support::AutoPtr<IIndexMetadata> RemoveIndexMetadata(const Support::varav_wstring& in_name);

    DSIExtIndexMetadataList(const DSIExtIndexMetadataList&) = delete;
    DSIExtIndexMetadataList& operator=(const DSIExtIndexMetadataList&) = delete;

private:
    // The position of the first entry with the name, or the count when there is none.
    size_t Find(const Support::varav_wstring& in_name) const;

    Support::AutoVector<IIndexMetadata> m_entries;
    bool m_isCaseSensitive;
};

} // namespace SQLEngine
} // namespace Varav

#endif
