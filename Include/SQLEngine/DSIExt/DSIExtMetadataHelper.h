// What a data engine writes so that the default catalog sources can list its objects: two
// one-pass cursors over its tables and its stored procedures.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTMETADATAHELPER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTMETADATAHELPER_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

// The names of one table or procedure; a null catalog or schema means the store has none.
struct _Identifier
{
    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_name;
};

class DSIExtMetadataHelper
{
public:
    virtual ~DSIExtMetadataHelper() {}

    // Fills the record with the next object and returns true, or returns false at the end.
    // Never rewound.
    virtual bool GetNextProcedure(_Identifier& out_procedure) = 0;
    virtual bool GetNextTable(_Identifier& out_table) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
