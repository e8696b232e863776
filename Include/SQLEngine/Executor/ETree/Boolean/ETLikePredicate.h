// value LIKE pattern [ESCAPE escape]. The wildcard matching is the collation's: its LIKE
// matcher decides case, trailing blanks and characters. The node decides NULL and empty
// operands, checks the escape, and keeps the compiled matcher and the last result between rows;
// two cache invalidation listeners tell it when the pattern (or escape) and the value may have
// changed, and the last result is given again only while neither is marked and the value bytes
// and the matcher are the last ones. NOT LIKE is an ETNot over it.
//
// A narrow UTF-8 value converted to the predicate's type only for the match is read in its own
// encoding instead where that gives the same answer: under the binary collation, with no ESCAPE,
// and for a pattern without "_" (which stands for one character, not one byte). Equal UTF-8
// bytes are equal characters, and a literal piece found in UTF-8 bytes begins on a character,
// so the byte matcher of a pattern in UTF-8 gives the answers of the converted value's.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETLIKEPREDICATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETLIKEPREDICATE_H

#include "DSI/ICollation.h"
#include "DSI/ILikeMatcher.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class AELikePredicate;
class AENode;
class AERelationalExpr;

class ETLikePredicate : public ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueExpr,
                                             Support::SharedPtr<ETValueExpr>, Support::SharedPtr<ETValueExpr>>
{
public:
    // Bits of the change code CheckListeners gives.
    static constexpr uint32_t LIKE_PATTERN_ESCAPE_CHANGED = 1;
    static constexpr uint32_t LIKE_VALUE_CHANGED = 2;

    // From the algebra node: the collation of its column metadata, its type (in which the
    // materializer has delivered all three operands) and the relations its operands depend on,
    // which must be materialized already: the listeners are registered with them here. The
    // escape may be null (no ESCAPE clause); a null value or pattern is refused
    // (InvalidArgument). in_isEmptyStringNull: the data engine stores empty strings as NULL.
    // in_isValueConverted: the value is a conversion the materializer put over the left operand
    // to bring it to the node's type, whose operand therefore gives the left operand's own value
    // (read in its own encoding where that answers alike); without it the value is taken as it
    // is, even when it is an ETConvert (the operand's own CAST or CONVERT, whose result is the
    // value to match).
    ETLikePredicate(AELikePredicate* in_node, bool in_isEmptyStringNull,
                    Support::SharedPtr<ETValueExpr> in_value, Support::SharedPtr<ETValueExpr> in_pattern,
                    Support::SharedPtr<ETValueExpr> in_escape, bool in_isValueConverted);

    // Without an algebra node: the type (copied) and the collation are given, null ones refused
    // (InvalidArgument). Nothing is registered: the caller registers GetMatchListener() with
    // what the value depends on and GetPatternEscapeListener() with what the pattern and escape
    // depend on. A listener registered with nothing suits an operand that never changes.
    ETLikePredicate(Support::SqlTypeMetadata* in_type,
                    const Support::SharedPtr<DSI::ICollation>& in_collation, bool in_isEmptyStringNull,
                    Support::SharedPtr<ETValueExpr> in_value, Support::SharedPtr<ETValueExpr> in_pattern,
                    Support::SharedPtr<ETValueExpr> in_escape);

    ~ETLikePredicate() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_LIKE_PREDICATE; }
    // "ETLikePredicate".
    Support::varav_wstring GetLogString() const override;

    // The value, then the pattern, then the escape if any.
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    // UNKNOWN when the value or the pattern is NULL, or, when empty strings are NULL, empty;
    // UNKNOWN too when the escape is NULL and the pattern must be compiled. Otherwise TRUE when
    // the collation's matcher matches the value. The escape must be one character other than
    // "%" and "_", and in the pattern it may only stand before "%", "_" or itself: otherwise
    // the SQL error "InvalidEscapeChar" (22019) with the escape text. The matcher is compiled
    // again only when the pattern-escape listener was invalidated and the pattern or escape
    // bytes differ from those it was compiled from; the value is matched again only when a
    // listener was invalidated.
    ETBoolean Evaluate() override;

    // Registers the match listener with the relations under in_node (but in_exclude).
    void SetMatchListeners(AENode* in_node, AERelationalExpr* in_exclude);
    // Registers the pattern-escape listener with the relations under in_node (but in_exclude).
    void SetPatternEscapeListeners(AENode* in_node, AERelationalExpr* in_exclude);

    ETCacheInvalidationListener* GetMatchListener() { return &m_matchListener; }
    ETCacheInvalidationListener* GetPatternEscapeListener() { return &m_patternEscapeListener; }

    ETValueExpr* GetEscapeOperand() const { return m_escapeOperand.Get(); }

private:
    // A listener owned by the node; starts invalidated.
    class Listener : public ETCacheInvalidationListener
    {
    public:
        Listener() {}
    };

    // Creates the requests for the type, the escape's only with an escape operand.
    void Initialize(Support::SqlTypeMetadata& in_type);

    // Clears the values and returns the change code (LIKE_* bits).
    uint32_t CheckListeners();

    // Neither the value nor the pattern is NULL.
    bool DoNullCheck() const;

    // Empty strings are NULL and the value or the pattern is empty.
    bool DoEmptyStringCheck() const;

    // Brings the matcher up to date with the pattern and escape; false when the escape is NULL.
    bool UpdateMatcher();

    // Reads the pattern, unless it is a literal read before.
    void RetrievePattern();

    // Evaluate where the value may be read in its own encoding.
    ETBoolean EvaluateOwnEncoding(uint32_t in_code);

    // The result of the value under the matcher, given again while neither moved.
    ETBoolean Match(uint32_t in_code, Support::SqlData& in_value, DSI::ILikeMatcher& in_matcher, bool in_isOwn);

    // Sets up reading the value in its own encoding when the node allows it (see above) and the
    // value is the conversion the materializer added.
    void InitializeOwnEncoding(AELikePredicate* in_node, bool in_isValueConverted);

    // The matcher of the pattern in the value's own encoding, or null where the pattern does
    // not allow one.
    void UpdateOwnMatcher();

    // The escape text must be one code unit other than "%" and "_"; the pattern must use it
    // only before "%", "_" or itself. Otherwise "InvalidEscapeChar".
    void CheckEscape() const;

    ETDataRequest m_valueRequest;
    ETDataRequest m_patternRequest;
    ETDataRequest m_escapeRequest;
    ETBoolean m_result;
    Listener m_patternEscapeListener;
    Listener m_matchListener;
    Support::SharedPtr<DSI::ICollation> m_collation;
    Support::AutoPtr<DSI::ILikeMatcher> m_matcher;
    Support::SharedPtr<ETValueExpr> m_escapeOperand;
    Support::SqlData* m_value;
    Support::SqlData* m_pattern;
    Support::SqlData* m_escape;
    bool m_isEmptyStringNull;
    // The pattern and escape bytes the matcher was compiled from.
    std::string m_matcherPattern;
    std::string m_matcherEscape;
    // The value bytes m_result was matched from, by the current matcher.
    std::string m_matchedValue;
    bool m_hasMatchedValue;
    // Counts the matchers compiled, so that a result is given again only from the same one.
    uint64_t m_matcherGeneration;
    uint64_t m_matchedGeneration;
    bool m_matchedOwn;

    // The value below its conversion, read in its own encoding, with the matcher of the pattern
    // in that encoding (null when the pattern does not allow one).
    ETValueExpr* m_ownValueOperand;
    ETDataRequest m_ownValueRequest;
    Support::AutoPtr<DSI::ILikeMatcher> m_ownMatcher;
    // A literal pattern is read on the first row only.
    bool m_isPatternConstant;
    bool m_isPatternRead;
};

} // namespace SQLEngine
} // namespace Varav

#endif
