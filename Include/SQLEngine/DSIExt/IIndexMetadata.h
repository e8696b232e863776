// The description of one index of a data-engine table: its name, kind, columns, whether it is
// the primary key or unique, and whether the engine may seek on it.
#ifndef VARAV_SQLENGINE_DSIEXT_IINDEXMETADATA_H
#define VARAV_SQLENGINE_DSIEXT_IINDEXMETADATA_H

#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtIndexTypes.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class IUseableIndexMetadata;

class IIndexMetadata
{
public:
    virtual ~IIndexMetadata() {}

    // Asked only after IsUseable said yes; refused by default.
    virtual const IUseableIndexMetadata* GetAsUseableIndexMetadata() const
    {
        SETHROW_INVALID_OPR("GetAsUseableIndexMetadata");
    }

    // First key column first.
    virtual const std::vector<DSIExtIndexColumn*>& GetIndexColumns() const = 0;
    virtual const Support::varav_wstring& GetName() const = 0;
    virtual DSIExtIndexType GetType() const = 0;
    virtual bool IsPrimaryKey() const = 0;
    virtual bool IsUnique() const = 0;

    // Whether the engine may seek on the index.
    virtual bool IsUseable() const { return false; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
