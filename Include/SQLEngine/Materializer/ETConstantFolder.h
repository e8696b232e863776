// Folds, while the tree is built, the parts of an expression made of literals alone into one
// literal of their value, where computing it once gives what every row would: the engine's own
// arithmetic over literals, and conversions of a literal that warn of nothing. A computation
// that fails (an overflow, a division by zero, a value out of range) or warns is left in the
// tree as it was, so that it fails or warns when and where it did before: for a row, at
// execution.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETCONSTANTFOLDER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETCONSTANTFOLDER_H

#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class AEValueExpr;
class ETValueExpr;

class ETConstantFolder
{
public:
    // in_node, an arithmetic node just built to give values of in_type, or in its place the
    // literal of its value, when in_folds and the engine's own arithmetic computes it from
    // literals (in_node is then freed). Takes in_node over.
    static ETValueExpr* FoldArithmetic(ETValueExpr* in_node, Support::SqlTypeMetadata* in_type,
                                       bool in_folds);

    // What ETMaterializerUtils::AddConversionNode does, except that with in_folds a literal
    // whose conversion to in_target succeeds without a warning becomes the literal of the
    // converted value.
    static void AddConversionNode(AEValueExpr* in_value, Support::SqlTypeMetadata& in_target,
                                  Support::SharedPtr<ETValueExpr>& io_node,
                                  Support::IWarningListener* in_listener, bool in_folds);

    // The literal of in_literal (a literal of in_sourceType) converted to in_target as a CAST
    // converts it (cut to the declared length, and with in_pads a fixed-length value padded to
    // it), or null when the conversion fails, warns or gives NULL, or the target has no literals
    // of values.
    static ETValueExpr* FoldCast(Support::SqlTypeMetadata* in_sourceType,
                                 Support::SharedPtr<ETValueExpr> in_literal,
                                 Support::SqlTypeMetadata* in_target, Support::IWarningListener* in_listener,
                                 bool in_pads);

    ETConstantFolder() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
