/*
 * Computes arithmetic on literals and conversions of literals while the executor tree is built, so
 * that a finished literal takes their place. The value is found by running the real node once:
 * ETConstantFolderCompute opens it, reads it and closes it. When that run raises an
 * ErrorException, gives NULL or, for a conversion, posts a message, the result is dropped and the
 * unfolded form is kept, so errors and warnings still arise at execution. FoldArithmetic and
 * AddConversionNode fall back by themselves; FoldCast returns null and leaves the fallback to its
 * caller.
 */
#include "SQLEngine/Materializer/ETConstantFolder.h"

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExpr.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Notes whether a trial conversion posted anything; the locale is the statement's.
class ETConstantFolderWarnings : public IWarningListener
{
public:
    // Takes only the locale from the statement's listener, so a trial conversion works under the
    // same one; without a listener it is en-US.
    explicit ETConstantFolderWarnings(IWarningListener* in_listener)
        : m_locale((nullptr == in_listener) ? std::string("en-US") : in_listener->GetLocale())
    {
    }

    std::string GetLocale() override { return m_locale; }
    // Changes this object's copy only; the statement's listener keeps its locale.
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    // Like the other overloads, drops the message and sets the flag. Nothing reaches the
    // statement's listener during a trial, otherwise a conversion that is then left unfolded would
    // report twice.
    void PostError(DiagState, int, const varav_wstring&, const std::vector<varav_wstring>&, int, int) override
    {
        m_isPosted = true;
    }
    void PostError(DiagState, int, const varav_wstring&, int, int) override { m_isPosted = true; }
    void PostError(const SQLState&, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                   int) override
    {
        m_isPosted = true;
    }
    void PostError(const SQLState&, int, const varav_wstring&, int, int) override { m_isPosted = true; }
    void PostError(ErrorException&) override { m_isPosted = true; }
    void PostPreformattedError(DiagState, int, const varav_wstring&, int, int) override { m_isPosted = true; }
    void PostPreformattedError(const SQLState&, int, const varav_wstring&, int, int) override
    {
        m_isPosted = true;
    }
    void PostPreformattedWarning(DiagState, int, const varav_wstring&, int, int) override
    {
        m_isPosted = true;
    }
    void PostPreformattedWarning(const SQLState&, int, const varav_wstring&, int, int) override
    {
        m_isPosted = true;
    }
    void PostWarning(DiagState, int, const varav_wstring&, int, int) override { m_isPosted = true; }
    void PostWarning(const SQLState&, int, const varav_wstring&, int, int) override { m_isPosted = true; }
    void PostWarning(DiagState, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                     int) override
    {
        m_isPosted = true;
    }
    void PostWarning(const SQLState&, int, const varav_wstring&, const std::vector<varav_wstring>&, int,
                     int) override
    {
        m_isPosted = true;
    }
    void PostWarning(ErrorException&, DiagState) override { m_isPosted = true; }
    void PostWarning(ErrorException&, const SQLState&) override { m_isPosted = true; }

    // Never reset, so an object serves one trial conversion; ETConstantFolderConvert makes a new
    // one for each call.
    bool m_isPosted = false;

private:
    std::string m_locale;
};

bool ETConstantFolderIsLiteral(const ETNode* in_node)
{
    return (nullptr != in_node) && (ET_NT_LITERAL == in_node->GetNodeType());
}

// The literal of in_node's value as a value of in_type, computed now; null when the type has no
// literals of values, or the computation fails or gives NULL.
ETValueExpr* ETConstantFolderCompute(ETValueExpr& in_node, SqlTypeMetadata* in_type)
{
    if (!ETLiteralFactory::HasLiteralsOfValues(in_type))
    {
        return nullptr;
    }
    ETDataRequest request(in_type, false);
    try
    {
        in_node.Open();
        // Cleared before the read, so the NULL test further down sees what RetrieveData set.
        request.GetSqlData()->SetNull(false);
        in_node.RetrieveData(request);
        in_node.Close();
    }
    catch (const ErrorException&)
    {
        // Left to fail for a row at execution, as it did.
        try
        {
            // The node may be open or half open after the failure. Closing it can fail too, and
            // that second error must not escape, since the caller expects null and keeps the node.
            in_node.Close();
        }
        catch (const ErrorException&)
        {
        }
        return nullptr;
    }
    // NULL is not folded; the node stays and gives its NULL at execution.
    if (request.GetSqlData()->IsNull())
    {
        return nullptr;
    }
    return ETLiteralFactory::MakeNewLiteral(*request.GetSqlData(), in_type);
}

// A conversion of the literal with the trial listener; its literal when nothing was posted.
ETValueExpr* ETConstantFolderConvert(SqlTypeMetadata* in_sourceType, SharedPtr<ETValueExpr> in_literal,
                                     SqlTypeMetadata* in_target, IWarningListener* in_listener,
                                     bool in_isCast, bool in_pads)
{
    if (!ETConstantFolderIsLiteral(in_literal.Get()) || !ETLiteralFactory::HasLiteralsOfValues(in_target))
    {
        return nullptr;
    }
    // Declared before the conversion that receives its address, so it is destroyed after it.
    ETConstantFolderWarnings warnings(in_listener);
    AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(in_sourceType, in_literal, &warnings);
    if (in_isCast)
    {
        // Only a cast carries a declared type and padding; an implicit conversion gets its target
        // through the type of the data request alone.
        convert->SetDeclaredType(*in_target, in_pads);
    }
    ETValueExpr* literal = ETConstantFolderCompute(*convert, in_target);
    // A value that came with a message is given up. If cutting 'abcdef' to three characters posts
    // a warning, the literal 'abc' is deleted and null returned, so the conversion built instead
    // can post it at execution.
    if (warnings.m_isPosted && (nullptr != literal))
    {
        delete literal;
        return nullptr;
    }
    return literal;
}

} // namespace

// Takes ownership of in_node and returns a node the caller owns, either the same one or its
// literal. For 2 + 3 the children are literals, the sum is computed and a literal 5 comes back. (2
// + 3) * 4 folds only if its left child was already replaced by 5, so operands have to be folded
// before the node above them.
ETValueExpr* ETConstantFolder::FoldArithmetic(ETValueExpr* in_node, SqlTypeMetadata* in_type, bool in_folds)
{
    AutoPtr<ETValueExpr> node(in_node);
    if (node.IsNull() || !in_folds)
    {
        return node.Detach();
    }
    // The engine's own arithmetic only: a data engine's functor may count, log or depend on
    // more than its operands.
    const ETBinaryArithmeticExpr* binary = dynamic_cast<const ETBinaryArithmeticExpr*>(node.Get());
    const ETUnaryArithmeticExpr* unary = dynamic_cast<const ETUnaryArithmeticExpr*>(node.Get());
    const bool isBuiltIn = ((nullptr != binary) && !binary->HasDataEngineFunctor()) ||
                           ((nullptr != unary) && !unary->HasDataEngineFunctor());
    if (!isBuiltIn)
    {
        return node.Detach();
    }
    const uint32_t count = node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        // One operand that is not a literal, as in a + 2, leaves the whole node as it is.
        if (!ETConstantFolderIsLiteral(node->GetChild(i)))
        {
            return node.Detach();
        }
    }
    ETValueExpr* literal = ETConstantFolderCompute(*node, in_type);
    // On success node is not detached, so the arithmetic node and its operands are destroyed on
    // return.
    return (nullptr == literal) ? node.Detach() : literal;
}

void ETConstantFolder::AddConversionNode(AEValueExpr* in_value, SqlTypeMetadata& in_target,
                                         SharedPtr<ETValueExpr>& io_node, IWarningListener* in_listener,
                                         bool in_folds)
{
    // Equal types need no conversion, so there is nothing to fold and the call below decides. The
    // null test on in_value comes before its metadata is read.
    if (in_folds && (nullptr != in_value) && ETConstantFolderIsLiteral(io_node.Get()) &&
        !ETMaterializerUtils::IsMetadataEqual(in_target, *in_value->GetMetadata()))
    {
        ETValueExpr* literal =
            ETConstantFolderConvert(in_value->GetMetadata(), io_node, &in_target, in_listener, false, false);
        if (nullptr != literal)
        {
            // Only this reference moves to the new literal; other holders of the old one keep it.
            io_node = SharedPtr<ETValueExpr>(literal);
            return;
        }
    }
    // The usual conversion, now with the statement's own listener, so what the trial kept back can
    // be reported.
    ETMaterializerUtils::AddConversionNode(in_value, in_target, io_node, in_listener);
}

// Null means not folded, also when in_literal is no literal, and the caller must then build the
// cast itself. There is no folding switch here, so the caller checks that as well.
ETValueExpr* ETConstantFolder::FoldCast(SqlTypeMetadata* in_sourceType, SharedPtr<ETValueExpr> in_literal,
                                        SqlTypeMetadata* in_target, IWarningListener* in_listener,
                                        bool in_pads)
{
    return ETConstantFolderConvert(in_sourceType, in_literal, in_target, in_listener, true, in_pads);
}

} // namespace SQLEngine
} // namespace Varav
