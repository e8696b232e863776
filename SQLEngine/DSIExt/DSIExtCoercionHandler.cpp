/*
 * Neutral defaults for choosing the result type of operations on two or more SQL types. The
 * methods come in pairs for most operations: one returns the type, the other fills in column
 * metadata. Here the first kind returns an empty pointer and the second does nothing, so neither
 * makes a decision.
 */
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;

// The result is the same for all inputs, so an empty pointer says only that no type was chosen,
// not that the two types cannot be compared.
AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceComparisonType(const SqlTypeMetadata&,
                                                                     const SqlTypeMetadata&, uint32_t,
                                                                     uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

// Takes a list in place of a second type. Neither vector is read, so an empty list or vectors of
// different sizes make no difference here.
AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceInType(const SqlTypeMetadata&,
                                                             const std::vector<SqlTypeMetadata*>&, uint32_t,
                                                             const std::vector<uint32_t>&)
{
    return AutoPtr<SqlTypeMetadata>();
}

AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceLikeType(const SqlTypeMetadata&, const SqlTypeMetadata&,
                                                               uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

// The output comes as a pointer here, unlike the references in the other metadata methods, and it
// is not dereferenced.
void DSIExtCoercionHandler::CoerceLikeColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                     const DSIColumnMetadata&, DSIColumnMetadata*)
{
}

AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceDivideType(const SqlTypeMetadata&,
                                                                 const SqlTypeMetadata&, uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

// The last argument is the output and keeps whatever the caller put there, so it must hold usable
// values before the call.
void DSIExtCoercionHandler::CoerceDivideColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                       DSIColumnMetadata&)
{
}

// Subtraction and addition have separate methods, so a rule written for one does not carry over to
// the other.
AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceMinusType(const SqlTypeMetadata&,
                                                                const SqlTypeMetadata&, uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

void DSIExtCoercionHandler::CoerceMinusColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                      DSIColumnMetadata&)
{
}

AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceMultiplyType(const SqlTypeMetadata&,
                                                                   const SqlTypeMetadata&, uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

void DSIExtCoercionHandler::CoerceMultiplyColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                         DSIColumnMetadata&)
{
}

AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoercePlusType(const SqlTypeMetadata&, const SqlTypeMetadata&,
                                                               uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

void DSIExtCoercionHandler::CoercePlusColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                     DSIColumnMetadata&)
{
}

// Ownership of a returned type would pass to the caller through the AutoPtr; here there is nothing
// to own.
AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceUnionType(const SqlTypeMetadata&,
                                                                const SqlTypeMetadata&, uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

void DSIExtCoercionHandler::CoerceUnionColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                      DSIColumnMetadata&)
{
}

// The arguments do not say which operation is meant, so a rule placed here can depend only on the
// two types and the two numbers.
AutoPtr<SqlTypeMetadata> DSIExtCoercionHandler::CoerceOtherType(const SqlTypeMetadata&,
                                                                const SqlTypeMetadata&, uint32_t, uint32_t)
{
    return AutoPtr<SqlTypeMetadata>();
}

// As with the other metadata methods, doing nothing leaves the output as it was; it is not reset.
void DSIExtCoercionHandler::CoerceOtherColumnMetadata(const DSIColumnMetadata&, const DSIColumnMetadata&,
                                                      DSIColumnMetadata&)
{
}
