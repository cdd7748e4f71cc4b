// Feeds arbitrary bytes to the filter expression translator, read once as UTF-8 and once as raw UTF-16
// code units (lone surrogates included), and compiles and runs every translation the way filters do.
#include "ui/library/filters/ecmaregextranslator.h"
#include "ui/library/filters/filterregex.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A broken invariant is a crash, so the fuzzer keeps the input that caused it.
void require(bool condition, const char* what, const QString& pattern) {
    if (condition)
        return;
    std::fprintf(stderr, "ecmaregex fuzzer: %s for pattern %s\n", what, qUtf8Printable(pattern));
    std::abort();
}

void check(const QString& pattern) {
    const EcmaRegexTranslator::Result result = EcmaRegexTranslator::translate(pattern);
    require(result.ok() || result.pattern.isEmpty(), "a failed translation left a pattern", pattern);
    // PCRE2 gets the translation with PCRE2_NO_UTF_CHECK: it must stay plain ASCII.
    for (const QChar c : result.pattern)
        require(c.unicode() < 0x80, "the translation is not ASCII", pattern);

    for (const bool caseSensitive : {true, false}) {
        QString error;
        const auto regex = FilterRegex::compile(pattern, caseSensitive, &error);
        require(regex != nullptr || !error.isEmpty(), "a refused pattern has no error", pattern);
        if (regex != nullptr)
            (void)regex->search(FilterRegex::validText(pattern));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));

    if (size >= 2) {
        QString units(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(units.data(), data, size / 2 * 2);
        check(units);
    }
    return 0;
}
