#pragma once

#include <QString>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>

// A filter's regular expression compiled once: ECMAScript syntax in Unicode mode, translated to PCRE2
// (see EcmaRegexTranslator) and run by PCRE2's 16-bit library with its JIT.
//
// PCRE2 is called directly rather than through QRegularExpression: a search costs ~25 ns instead of
// ~450 ns of per-call set-up (filters run every rule over every post), and the match limits, the
// unset-backreference behaviour of ECMAScript and the match context are only reachable there.
//
// Searching is bounded: each search may take at most matchLimit backtracking steps per start position
// and heapLimitKiB of backtracking memory. An expression that exceeds the bound (catastrophic
// backtracking, such as (a+)+$ against "aaaa…!") counts as no match, and from then on it is switched
// off, so a pathological rule costs one bounded search, not one per post. It stays off until
// resume() switches it on again; the owner learns of the switch through onSwitchedOff. search()
// reports the outcome of one text without switching anything off (the rule tester's way).
//
// Thread-safe: searches may run on several threads at once.
class FilterRegex {
public:
    static constexpr quint32 matchLimit = 100000;
    static constexpr quint32 heapLimitKiB = 8192;

    enum class Outcome { Match, NoMatch, Exceeded };

    ~FilterRegex();
    FilterRegex(const FilterRegex&) = delete;
    FilterRegex& operator=(const FilterRegex&) = delete;

    // Null when the pattern is not a valid ECMAScript expression (or PCRE2 cannot take it); error
    // then says why.
    [[nodiscard]] static std::shared_ptr<FilterRegex> compile(QStringView pattern, bool caseSensitive,
                                                              QString* error = nullptr);

    // Whether the expression occurs anywhere in text. text must be valid UTF-16 (see validText).
    [[nodiscard]] Outcome search(QStringView text) const;
    // search() == Match, and false once the expression has exceeded the bound.
    [[nodiscard]] bool matches(QStringView text) const;
    [[nodiscard]] bool exceeded() const { return m_exceeded.load(std::memory_order_relaxed); }
    // Switches an expression that exceeded the bound on again.
    void resume() const { m_exceeded.store(false, std::memory_order_relaxed); }
    // Called on the searching thread each time matches() switches the expression off. Set it before
    // the expression is shared.
    void setOnSwitchedOff(std::function<void()> callback) { m_onSwitchedOff = std::move(callback); }

    // The text with each lone surrogate replaced by U+FFFD (a copy only when there is one).
    [[nodiscard]] static QString validText(const QString& text);

private:
    struct Code;
    explicit FilterRegex(std::unique_ptr<Code> code);

    std::unique_ptr<Code> m_code;
    mutable std::atomic<bool> m_exceeded = false;
    std::function<void()> m_onSwitchedOff;
};
