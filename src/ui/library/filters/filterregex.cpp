/*
 * Compiles ECMAScript patterns to PCRE2 code and runs bounded searches with it. compile translates
 * the pattern first and wraps the compiled result; search runs it with scratch memory owned by the
 * calling thread; matches puts the lasting switch-off around search. Threads can share one
 * expression because a search writes only to its own thread's match data and JIT stack. Text has
 * to be valid UTF-16 beforehand, as validText returns it, since neither search path checks.
 */
#include "ui/library/filters/filterregex.h"

#include "ui/library/filters/ecmaregextranslator.h"
#include "ui/library/filters/filterslogging.h"

// Has to stand before the include: it makes the unsuffixed PCRE2 names mean the 16-bit library,
// whose code units are the size of QString's.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

// Sole owner of one compiled expression; a copy would free the same code twice.
struct FilterRegex::Code {
    explicit Code(pcre2_code* compiled)
        : code(compiled)
        // Without a JIT (some platforms) the expression is interpreted instead.
        , jit(pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0) {}
    ~Code() { pcre2_code_free(code); }
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;

    pcre2_code* code;
    bool jit;
};

namespace {

// What a search needs besides the expression, made once per thread: the match data, the match
// context carrying the bound, and a JIT stack large enough for ordinary nesting.
struct SearchState {
    // One offset pair is enough for the match data, since callers learn only whether a match
    // exists. The JIT stack starts at 32 KiB and may grow to 1 MiB.
    SearchState()
        : data(pcre2_match_data_create(1, nullptr))
        , context(pcre2_match_context_create(nullptr))
        , jitStack(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr)) {
        // JIT code heeds only the match limit and is held in memory by its stack; the depth and
        // heap limits bound the interpreter.
        pcre2_set_match_limit(context, FilterRegex::matchLimit);
        pcre2_set_depth_limit(context, FilterRegex::matchLimit);
        pcre2_set_heap_limit(context, FilterRegex::heapLimitKiB);
        // Without a stack of its own, JIT code runs on PCRE2's smaller default and reports
        // JIT_STACKLIMIT sooner.
        if (jitStack != nullptr)
            pcre2_jit_stack_assign(context, nullptr, jitStack);
    }
    ~SearchState() {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
    SearchState(const SearchState&) = delete;
    SearchState& operator=(const SearchState&) = delete;

    pcre2_match_data* data;
    pcre2_match_context* context;
    pcre2_jit_stack* jitStack;
};

SearchState& searchState() {
    // Made at a thread's first search and freed when the thread ends. It can't be shared between
    // threads, because each search writes to it.
    thread_local SearchState state;
    return state;
}

QString errorText(int code) {
    PCRE2_UCHAR buffer[256];
    // The length is negative for an unknown code or a message too long for the buffer; the result
    // is then empty.
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    return length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length) : QString();
}

} // namespace

FilterRegex::FilterRegex(std::unique_ptr<Code> code)
    : m_code(std::move(code)) {}

FilterRegex::~FilterRegex() = default;

std::shared_ptr<FilterRegex> FilterRegex::compile(QStringView pattern, bool caseSensitive, QString* error) {
    const EcmaRegexTranslator::Result translated = EcmaRegexTranslator::translate(pattern);
    if (!translated.ok()) {
        if (error != nullptr)
            *error = translated.error;
        return nullptr;
    }
    // The translation is plain ASCII, so it needs no UTF check.
    quint32 options = PCRE2_UTF | PCRE2_NO_UTF_CHECK | PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_BACKSLASH_C;
    if (!caseSensitive)
        options |= PCRE2_CASELESS;
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.pattern.utf16()),
                      PCRE2_SIZE(translated.pattern.size()), options, &code, &offset, nullptr);
    // The offset points into the translation, not into the caller's pattern; only the message is
    // handed on.
    if (compiled == nullptr) {
        if (error != nullptr)
            *error = errorText(code);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<FilterRegex>(new FilterRegex(std::make_unique<Code>(compiled)));
}

FilterRegex::Outcome FilterRegex::search(QStringView text) const {
    static const char16_t empty[] = u"";
    // A null view has no address to pass on. The static empty string stands in for it with length
    // 0, so a pattern such as ^$ still matches.
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.isNull() ? empty : text.utf16());
    SearchState& state = searchState();
    // The JIT's own entry skips pcre2_match's checks: subjects are valid UTF-16 by contract.
    const int result = m_code->jit ? pcre2_jit_match(m_code->code, subject, PCRE2_SIZE(text.size()), 0, 0,
                                                     state.data, state.context)
                                   : pcre2_match(m_code->code, subject, PCRE2_SIZE(text.size()), 0,
                                                 PCRE2_NO_UTF_CHECK, state.data, state.context);
    // Zero is a match too: it says the match data had no room for every group. With its single
    // pair, (a)b found in "ab" returns 0.
    if (result >= 0)
        return Outcome::Match;
    switch (result) {
    case PCRE2_ERROR_NOMATCH:
        return Outcome::NoMatch;
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
    case PCRE2_ERROR_NOMEMORY:
        return Outcome::Exceeded;
    // Other errors count as no match without switching the expression off, so the warning can
    // repeat with the next text.
    default:
        qCWarning(lcFilters).noquote() << "a filter expression failed:" << errorText(result);
        return Outcome::NoMatch;
    }
}

bool FilterRegex::matches(QStringView text) const {
    if (exceeded())
        return false;
    switch (search(text)) {
    case Outcome::Match:
        return true;
    case Outcome::NoMatch:
        return false;
    case Outcome::Exceeded:
        // exchange returns the old value, so when two threads exceed the bound together only the
        // first warns and calls back. After resume() this can happen again.
        if (!m_exceeded.exchange(true)) {
            qCWarning(lcFilters) << "a filter expression exceeded the matching bound; it is switched off"
                                    " until switched on again";
            if (m_onSwitchedOff)
                m_onSwitchedOff();
        }
        return false;
    }
    return false;
}

QString FilterRegex::validText(const QString& text) {
    if (QStringView(text).isValidUtf16())
        return text;
    QString valid = text;
    // A high surrogate followed by a low one is skipped as a pair; any other surrogate is replaced
    // in place, so the length stays the same. D83D DE00 D83D becomes D83D DE00 FFFD.
    for (qsizetype i = 0; i < valid.size(); ++i) {
        const QChar c = valid.at(i);
        if (c.isHighSurrogate() && i + 1 < valid.size() && valid.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            valid[i] = QChar(QChar::ReplacementCharacter);
    }
    return valid;
}
