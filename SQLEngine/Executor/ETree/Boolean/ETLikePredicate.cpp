/*
 * Evaluates LIKE with a matcher that the collation compiles from the pattern and the optional
 * escape. Compiling and matching are both avoided where possible: the matcher is kept while the
 * pattern and escape bytes stay the same, and the last result while the value and matcher do. Two
 * listeners report changes of the inputs, and byte comparisons back them up. For some converted
 * values a second matcher works on the text before its conversion. Evaluate reads the operands,
 * UpdateMatcher brings the matchers up to date, and Match gives the answer.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETLikePredicate.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETLikePredicateHelpers
{
const char* const SOURCE = "ETree/Boolean/ETLikePredicate";

// The type the algebra node fixed for its operands.
SqlTypeMetadata* TypeOf(AELikePredicate* in_node)
{
    // Runs while the arguments of the delegated constructor are formed, before any member exists,
    // so a null node has to be caught here.
    if ((nullptr == in_node) || (nullptr == in_node->GetMetadata()))
    {
        SETHROW_INVALID_ARG_IN(SOURCE);
    }
    return in_node->GetMetadata();
}

// The collation of the algebra node's column.
SharedPtr<DSI::ICollation> CollationOf(AELikePredicate* in_node)
{
    if ((nullptr == in_node) || (nullptr == in_node->GetColumnMetadata()))
    {
        SETHROW_INVALID_ARG_IN(SOURCE);
    }
    return in_node->GetColumnMetadata()->m_collation;
}

// The bytes of a value; an empty value may have no storage, yet the matcher is given an
// address all the same.
const void* BytesOf(SqlData& in_value)
{
    // Static, so that its address stays valid after the return. The length passed beside it is
    // still zero.
    static const char s_empty = '\0';
    const void* bytes = (0 == in_value.GetLength()) ? nullptr : in_value.GetBuffer();
    return (nullptr == bytes) ? &s_empty : bytes;
}

bool SameBytes(const std::string& in_kept, const void* in_bytes, uint32_t in_length)
{
    // Lengths first: "ab" and "abc" differ without a look at their bytes. With zero length the
    // pointer is not used, as it may be null when there is no escape.
    if (in_kept.size() != in_length)
    {
        return false;
    }
    return (0 == in_length) || (0 == std::memcmp(in_kept.data(), in_bytes, in_length));
}

void Keep(std::string& out_kept, const void* in_bytes, uint32_t in_length)
{
    // The pointer may be null at zero length, so it is not handed to assign.
    if (0 == in_length)
    {
        out_kept.clear();
        return;
    }
    // The length is given explicitly because text in a wide encoding can contain zero bytes, at
    // which a plain C string would end.
    out_kept.assign(static_cast<const char*>(in_bytes), in_length);
}

[[noreturn]] void ThrowInvalidEscape(const varav_wstring& in_escape)
{
    // The escape text is a message parameter, never part of a format.
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ESCAPE_CHAR), std::vector<varav_wstring>{in_escape});
}
} // namespace ETLikePredicateHelpers

ETLikePredicate::ETLikePredicate(AELikePredicate* in_node, bool in_isEmptyStringNull,
                                 SharedPtr<ETValueExpr> in_value, SharedPtr<ETValueExpr> in_pattern,
                                 SharedPtr<ETValueExpr> in_escape, bool in_isValueConverted)
    : ETLikePredicate(ETLikePredicateHelpers::TypeOf(in_node), ETLikePredicateHelpers::CollationOf(in_node),
                      in_isEmptyStringNull, std::move(in_value), std::move(in_pattern), std::move(in_escape))
{
    // The delegated constructor has already set the operands, the collation and the buffers, all
    // of which this step needs.
    InitializeOwnEncoding(in_node, in_isValueConverted);
    SetMatchListeners(in_node->GetLeftOperand(), nullptr);
    // Pattern and escape share one listener, since a change of either calls for the same work: a
    // look at the matcher.
    SetPatternEscapeListeners(in_node->GetRightOperand(), nullptr);
    if (in_node->HasEscapeCharacter())
    {
        SetPatternEscapeListeners(in_node->GetEscapeCharacter(), nullptr);
    }
}

ETLikePredicate::ETLikePredicate(SqlTypeMetadata* in_type, const SharedPtr<DSI::ICollation>& in_collation,
                                 bool in_isEmptyStringNull, SharedPtr<ETValueExpr> in_value,
                                 SharedPtr<ETValueExpr> in_pattern, SharedPtr<ETValueExpr> in_escape)
    : ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueExpr, SharedPtr<ETValueExpr>, SharedPtr<ETValueExpr>>(
          std::move(in_value), std::move(in_pattern)),
      m_result(ET_FALSE), m_collation(in_collation), m_escapeOperand(std::move(in_escape)), m_value(nullptr),
      m_pattern(nullptr), m_escape(nullptr), m_isEmptyStringNull(in_isEmptyStringNull),
      m_hasMatchedValue(false), m_matcherGeneration(0), m_matchedGeneration(0), m_matchedOwn(false),
      m_ownValueOperand(nullptr), m_isPatternConstant(false), m_isPatternRead(false)
{
    if ((nullptr == in_type) || m_collation.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETLikePredicateHelpers::SOURCE);
    }
    // Both start as changed, so the first evaluation compiles a matcher and does a real match.
    m_patternEscapeListener.SetInvalidated(true);
    m_matchListener.SetInvalidated(true);
    Initialize(*in_type);
    // A literal pattern, converted to the type or not, is read once: reading it converts its
    // text again.
    ETNode* pattern = GetRightOperand();
    // Looks through a single conversion only. A literal below two of them counts as not constant
    // and is read for each evaluation, which costs time but gives the same answer.
    if ((ET_NT_CONVERT == pattern->GetNodeType()) && (1 == pattern->GetChildCount()))
    {
        pattern = pattern->GetChild(0);
    }
    m_isPatternConstant = (nullptr != pattern) && (ET_NT_LITERAL == pattern->GetNodeType());
}

ETLikePredicate::~ETLikePredicate() {}

void ETLikePredicate::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitLikePredicate(this);
}

varav_wstring ETLikePredicate::GetLogString() const
{
    return varav_wstring(L"ETLikePredicate");
}

void ETLikePredicate::Initialize(SqlTypeMetadata& in_type)
{
    m_valueRequest.CreateSqlData(&in_type, true);
    m_valueRequest.SetMaxSize(-1);
    m_value = m_valueRequest.GetSqlData();
    m_patternRequest.CreateSqlData(&in_type, true);
    m_patternRequest.SetMaxSize(-1);
    m_pattern = m_patternRequest.GetSqlData();
    // Without an escape operand m_escape stays null, and CheckListeners tests for that.
    if (!m_escapeOperand.IsNull())
    {
        m_escapeRequest.CreateSqlData(&in_type, true);
        m_escapeRequest.SetMaxSize(-1);
        m_escape = m_escapeRequest.GetSqlData();
    }
}

// Prepares reading the value below its conversion, so that a row can be matched in UTF-8 without
// being converted first. This needs a conversion that the caller says was added to the value, no
// escape, and the binary collation. If any condition fails, m_ownValueOperand stays null and
// Evaluate takes the ordinary path.
void ETLikePredicate::InitializeOwnEncoding(AELikePredicate* in_node, bool in_isValueConverted)
{
    ETValueExpr* value = GetLeftOperand();
    AEValueExpr* valueExpr = in_node->GetLeftOperand();
    // Below the operand's own CAST lies the value before the cast: another type, another text.
    if (!in_isValueConverted || !m_escapeOperand.IsNull() || (ET_NT_CONVERT != value->GetNodeType()) ||
        (nullptr == valueExpr) || (DSI::DSIBinaryCollation::GetBinaryTypeID() != m_collation->GetTypeID()))
    {
        return;
    }
    SqlTypeMetadata* own = valueExpr->GetMetadata();
    // Missing metadata gives type 0, which is none of the three character types, so the test below
    // returns before it would use the null pointer.
    const int16_t type = (nullptr == own) ? 0 : own->GetSqlType();
    if (((SQL_CHAR != type) && (SQL_VARCHAR != type) && (SQL_LONGVARCHAR != type)) ||
        (ENC_UTF8 != own->GetEncoding()))
    {
        return;
    }
    // A borrowed pointer into the tree that the left operand owns, so opening, closing and
    // resetting that operand is enough. The cast is valid because the node type was tested above.
    m_ownValueOperand = static_cast<ETConvert*>(value)->GetOperand();
    m_ownValueRequest.CreateSqlData(own, true);
    m_ownValueRequest.SetMaxSize(-1);
}

void ETLikePredicate::RetrievePattern()
{
    // A constant pattern is still in its buffer from the first read. Neither Open, Close nor Reset
    // clears this mark, so the text is kept for the life of the node.
    if (m_isPatternRead)
    {
        return;
    }
    GetRightOperand()->RetrieveData(m_patternRequest);
    // Set only after the read has returned, so a read that throws is tried again.
    m_isPatternRead = m_isPatternConstant;
}

void ETLikePredicate::UpdateOwnMatcher()
{
    // Cleared first, so that each early return below leaves no matcher of an older pattern, and
    // evaluation falls back to the converted value.
    m_ownMatcher.Clear();
    if (nullptr == m_ownValueOperand)
    {
        return;
    }
    const varav_wstring pattern(*m_pattern);
    for (int32_t i = 0; i < pattern.GetLength(); ++i)
    {
        // An underscore stands for one character, and the encodings divide characters differently:
        // é is one unit in UTF-16 but two bytes in UTF-8. Such a pattern is left to the ordinary
        // matcher. A percent sign spans a run of any length, so it does not matter there.
        if (u'_' == pattern.CodeUnitAt(i))
        {
            return;
        }
    }
    const std::string bytes = pattern.GetAsUTF8();
    static const char s_empty = '\0';
    // No escape is passed, as the own encoding is used only where there is no escape operand.
    m_ownMatcher = m_collation->CreateLikeMatcher(bytes.empty() ? &s_empty : bytes.data(),
                                                  static_cast<uint32_t>(bytes.size()), nullptr, 0, ENC_UTF8);
}

void ETLikePredicate::SetMatchListeners(AENode* in_node, AERelationalExpr* in_exclude)
{
    m_matchListener.RegisterDependencies(in_node, in_exclude);
}

void ETLikePredicate::SetPatternEscapeListeners(AENode* in_node, AERelationalExpr* in_exclude)
{
    m_patternEscapeListener.RegisterDependencies(in_node, in_exclude);
}

void ETLikePredicate::Open()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Open();
    GetRightOperand()->Open();
    if (!m_escapeOperand.IsNull())
    {
        m_escapeOperand->Open();
    }
}

void ETLikePredicate::Close()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Close();
    GetRightOperand()->Close();
    if (!m_escapeOperand.IsNull())
    {
        m_escapeOperand->Close();
    }
}

bool ETLikePredicate::IsOpen() const
{
    SECheckRowStackLeft();
    // A missing escape operand counts as open.
    return GetLeftOperand()->IsOpen() && GetRightOperand()->IsOpen() &&
           (m_escapeOperand.IsNull() || m_escapeOperand->IsOpen());
}

void ETLikePredicate::Reset()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Reset();
    GetRightOperand()->Reset();
    if (!m_escapeOperand.IsNull())
    {
        m_escapeOperand->Reset();
    }
}

// Clears the buffers for the coming reads and reports as bits which listeners have seen a change.
// The listeners' marks are left alone here: UpdateMatcher and Match take them back once their work
// is done, so an evaluation that ends early or throws leaves the change pending.
uint32_t ETLikePredicate::CheckListeners()
{
    m_value->SetNull(false);
    m_value->SetLength(0);
    // A constant pattern already read must keep its contents, because RetrievePattern will not
    // fill the buffer again.
    if (!m_isPatternRead)
    {
        m_pattern->SetNull(false);
        m_pattern->SetLength(0);
    }
    if (nullptr != m_escape)
    {
        m_escape->SetNull(false);
        m_escape->SetLength(0);
    }
    if (nullptr != m_ownValueOperand)
    {
        m_ownValueRequest.GetSqlData()->SetNull(false);
        m_ownValueRequest.GetSqlData()->SetLength(0);
    }
    uint32_t code = 0;
    if (m_patternEscapeListener.IsInvalidated())
    {
        code |= LIKE_PATTERN_ESCAPE_CHANGED;
    }
    if (m_matchListener.IsInvalidated())
    {
        code |= LIKE_VALUE_CHANGED;
    }
    // Zero means that neither listener was marked, which Match requires before it gives the last
    // result again.
    return code;
}

bool ETLikePredicate::DoNullCheck() const
{
    return !m_value->IsNull() && !m_pattern->IsNull();
}

// Tests lengths, so it speaks only of empty text; NULL operands are left to DoNullCheck.
bool ETLikePredicate::DoEmptyStringCheck() const
{
    return m_isEmptyStringNull && ((0 == m_value->GetLength()) || (0 == m_pattern->GetLength()));
}

ETBoolean ETLikePredicate::Evaluate()
{
    CheckStackLeftPerRow();
    const uint32_t code = CheckListeners();
    // The own encoding needs its own order of reads: there the pattern comes first and decides
    // which form of the value is read at all.
    if (nullptr != m_ownValueOperand)
    {
        return EvaluateOwnEncoding(code);
    }
    GetLeftOperand()->RetrieveData(m_valueRequest);
    RetrievePattern();
    // Where empty strings are NULL, an empty operand is as unknown as a NULL one: it never
    // matches and never fails to match.
    if (!DoNullCheck() || DoEmptyStringCheck())
    {
        // Returns before the listeners' marks are taken back and leaves the last match as it was,
        // so the next row with known operands can still be compared with it.
        return ET_UNKNOWN;
    }
    // A marked listener brings a new match; an unmarked one is not trusted alone, as a row can
    // also be reached where nothing it listens to moves (an index walked under a filter): the
    // bytes read must be the ones last matched, by the same matcher.
    // No matcher yet also means compiling, whatever a caller did to the listener's flag.
    if (((0 != (code & LIKE_PATTERN_ESCAPE_CHANGED)) || m_matcher.IsNull() || !m_escapeOperand.IsNull() ||
         !ETLikePredicateHelpers::SameBytes(m_matcherPattern, ETLikePredicateHelpers::BytesOf(*m_pattern),
                                            m_pattern->GetLength())) &&
        !UpdateMatcher())
    {
        // UpdateMatcher returns false only for a NULL escape. With an escape operand it is called
        // on every evaluation that gets this far, since the escape has to be read to see whether
        // it changed.
        return ET_UNKNOWN;
    }
    return Match(code, *m_value, *m_matcher, false);
}

ETBoolean ETLikePredicate::EvaluateOwnEncoding(uint32_t in_code)
{
    // No escape here: the pattern alone decides the matchers, and the value is then read in the
    // encoding the pattern allows.
    RetrievePattern();
    // Decided first, because an unknown pattern makes the answer unknown and must not be compiled.
    const bool isPatternKnown =
        !m_pattern->IsNull() && !(m_isEmptyStringNull && (0 == m_pattern->GetLength()));
    if (isPatternKnown &&
        ((0 != (in_code & LIKE_PATTERN_ESCAPE_CHANGED)) || m_matcher.IsNull() ||
         !ETLikePredicateHelpers::SameBytes(m_matcherPattern, ETLikePredicateHelpers::BytesOf(*m_pattern),
                                            m_pattern->GetLength())))
    {
        // The result can be ignored: it is false only for a NULL escape, and this path has no
        // escape operand.
        UpdateMatcher();
    }
    // UpdateMatcher renews both matchers together, so an own matcher found here belongs to the
    // current pattern. A pattern such as 'ab%' has one, while 'a_%' does not.
    const bool isOwn = isPatternKnown && !m_ownMatcher.IsNull();
    // Only the chosen form is read, which saves the conversion where the own matcher is used.
    SqlData* value = isOwn ? m_ownValueRequest.GetSqlData() : m_value;
    if (isOwn)
    {
        m_ownValueOperand->RetrieveData(m_ownValueRequest);
    }
    else
    {
        GetLeftOperand()->RetrieveData(m_valueRequest);
    }
    if (!isPatternKnown || value->IsNull() || (m_isEmptyStringNull && (0 == value->GetLength())))
    {
        return ET_UNKNOWN;
    }
    // Both matchers can be dereferenced here: the pattern is known, so m_matcher was compiled, and
    // isOwn is true only if m_ownMatcher exists.
    return Match(in_code, *value, isOwn ? *m_ownMatcher : *m_matcher, isOwn);
}

// Gives the last result again when nothing relevant changed, and otherwise runs the matcher and
// records what it was run on. The caller must have sorted out NULLs, and in_isOwn must say which
// encoding the value is in.
ETBoolean ETLikePredicate::Match(uint32_t in_code, SqlData& in_value, DSI::ILikeMatcher& in_matcher, bool in_isOwn)
{
    const void* valueBytes = ETLikePredicateHelpers::BytesOf(in_value);
    const uint32_t valueLength = in_value.GetLength();
    // Equal bytes alone are not enough. The generation tells whether the matcher was compiled anew
    // since: a value matched at generation 3 is matched again at 4. m_matchedOwn keeps the
    // encodings apart, as the bytes 0x61 0x62 are "ab" in UTF-8 but a single unit in UTF-16.
    // in_code was taken before UpdateMatcher took its mark back, so a pattern change still counts.
    if ((0 == in_code) && m_hasMatchedValue && (m_matchedGeneration == m_matcherGeneration) &&
        (m_matchedOwn == in_isOwn) && ETLikePredicateHelpers::SameBytes(m_matchedValue, valueBytes, valueLength))
    {
        m_matchListener.SetInvalidated(false);
        return m_result;
    }
    const bool matches = in_matcher.Match(valueBytes, valueLength);
    ETLikePredicateHelpers::Keep(m_matchedValue, valueBytes, valueLength);
    // The record is written after the matcher has returned, so a match that throws does not
    // replace the last one.
    m_hasMatchedValue = true;
    m_matchedGeneration = m_matcherGeneration;
    m_matchedOwn = in_isOwn;
    m_matchListener.SetInvalidated(false);
    m_result = matches ? ET_TRUE : ET_FALSE;
    return m_result;
}

// Makes m_matcher fit the current pattern and escape, compiling only if the bytes of either differ
// from those kept. The pattern must have been read and be known. Returns false for a NULL escape,
// with the old matcher and the listener's mark untouched.
bool ETLikePredicate::UpdateMatcher()
{
    // Null means that there is no escape operand. An empty escape gets a real address from BytesOf
    // with length zero, and so can be told apart below.
    const void* escapeBytes = nullptr;
    uint32_t escapeLength = 0;
    if (!m_escapeOperand.IsNull())
    {
        m_escapeOperand->RetrieveData(m_escapeRequest);
        if (m_escape->IsNull())
        {
            return false;
        }
        escapeBytes = ETLikePredicateHelpers::BytesOf(*m_escape);
        escapeLength = m_escape->GetLength();
    }
    const void* patternBytes = ETLikePredicateHelpers::BytesOf(*m_pattern);
    const uint32_t patternLength = m_pattern->GetLength();
    // A pattern read again from a row that moved is often the same pattern: keep its matcher.
    if (m_matcher.IsNull() ||
        !ETLikePredicateHelpers::SameBytes(m_matcherPattern, patternBytes, patternLength) ||
        !ETLikePredicateHelpers::SameBytes(m_matcherEscape, escapeBytes, escapeLength))
    {
        // Tests the pointer and not the length, so that an empty escape reaches CheckEscape and is
        // refused there.
        if (nullptr != escapeBytes)
        {
            CheckEscape();
        }
        // The pattern's own encoding is passed because its bytes go to the collation unconverted.
        AutoPtr<DSI::ILikeMatcher> matcher = m_collation->CreateLikeMatcher(
            patternBytes, patternLength, (0 == escapeLength) ? nullptr : escapeBytes, escapeLength,
            m_pattern->GetMetadata()->GetEncoding());
        if (matcher.IsNull())
        {
            SETHROW_INVALID_OPR_IN("CreateLikeMatcher", ETLikePredicateHelpers::SOURCE);
        }
        // The copies are replaced only once the new matcher exists. If compiling throws, the old
        // matcher and the bytes it was made from still belong together.
        ETLikePredicateHelpers::Keep(m_matcherPattern, patternBytes, patternLength);
        ETLikePredicateHelpers::Keep(m_matcherEscape, escapeBytes, escapeLength);
        m_matcher = std::move(matcher);
        // Makes the result kept by Match invalid, since it came from the matcher just replaced.
        ++m_matcherGeneration;
        UpdateOwnMatcher();
    }
    // Also done when the matcher was kept: the change has been looked at and proved to be none.
    m_patternEscapeListener.SetInvalidated(false);
    return true;
}

// Throws unless the escape is one usable character and each of its uses in the pattern is well
// formed. UpdateMatcher calls it before compiling, and only when the pattern or escape differs
// from the kept one.
void ETLikePredicate::CheckEscape() const
{
    const varav_wstring escape(*m_escape);
    // The length counts UTF-16 units, so a character that takes two of them is refused as well as
    // an empty escape. The wildcards are refused because they could no longer act as wildcards.
    if (escape.IsNull() || (1 != escape.GetLength()) || (u'%' == escape.CodeUnitAt(0)) ||
        (u'_' == escape.CodeUnitAt(0)))
    {
        ETLikePredicateHelpers::ThrowInvalidEscape(escape);
    }
    const char16_t escapeUnit = static_cast<char16_t>(escape.CodeUnitAt(0));
    const varav_wstring pattern(*m_pattern);
    const char16_t* units = pattern.GetConstBuffer();
    const int32_t length = pattern.GetLength();
    // With '!' as escape, "50!%" passes, because the '!' at index 2 stands before '%'. "a!b" fails
    // on the 'b', and "a!" fails because nothing follows.
    for (int32_t i = 0; i < length; ++i)
    {
        if (escapeUnit != units[i])
        {
            continue;
        }
        // An escape stands only before a wildcard or itself; last in the pattern it escapes
        // nothing. The escape character itself is valid: the sequence is not.
        if ((i + 1 >= length) ||
            ((u'%' != units[i + 1]) && (u'_' != units[i + 1]) && (escapeUnit != units[i + 1])))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ESCAPE_SEQUENCE),
                                      std::vector<varav_wstring>{escape, pattern});
        }
        // Steps over the escaped unit, so that in "!!%" the second '!' is not taken for the start
        // of another escape.
        ++i;
    }
}

} // namespace SQLEngine
} // namespace Varav
