// The settings table as the Markdown table of docs/using.md.
#include <cinttypes>

#include "config/settings.h"

namespace
{

// Prints the settings table as Markdown, one line per row, from the same rows that reading and
// resetting use. PrintSettingsTable writes the key and the meaning itself and leaves the other
// three cells to KindName, PrintAccepted and PrintBuiltIn, whose overloads std::visit picks by the
// row's kind; a new kind needs one of each. Nothing is escaped, so a | in a printed text would end
// its cell early.
constexpr const char *KindName(const TextSetting &)
{
    return "text";
}
constexpr const char *KindName(const UnitSetting &)
{
    return "unit number";
}
constexpr const char *KindName(const WordSetting &)
{
    return "word";
}
constexpr const char *KindName(const RangeSetting &)
{
    return "number";
}

void PrintAccepted(FILE *out, const TextSetting &)
{
    std::fputs("any text", out);
}
void PrintAccepted(FILE *out, const UnitSetting &)
{
    std::fputs("a whole number; only the low 8 bits count (258 is 2)", out);
}
// For the word NO with whenSaid false, this prints that NO turns it off and that anything else
// means on.
void PrintAccepted(FILE *out, const WordSetting &s)
{
    const char *said = s.whenSaid ? "on" : "off";
    const char *otherwise = s.whenSaid ? "off" : "on";
    std::fprintf(out, "`%s` (any case) turns it %s; anything else: %s", s.word, said, otherwise);
}
void PrintAccepted(FILE *out, const RangeSetting &s)
{
    std::fprintf(out, "%" PRId32 " to %" PRId32 "; anything else: `%" PRId32 "`", s.low, s.high, s.builtIn);
}

// builtIn is read without a null test, so a text setting needs at least an empty text here.
void PrintBuiltIn(FILE *out, const TextSetting &s)
{
    if (s.builtIn[0] == '\0')
        std::fputs("empty", out);
    else
        std::fprintf(out, "`%s`", s.builtIn);
}
void PrintBuiltIn(FILE *out, const UnitSetting &s)
{
    std::fprintf(out, "`%" PRId32 "`; `%u` without any icon", s.withoutKey,
                 static_cast<unsigned>(s.withoutIcon));
}
void PrintBuiltIn(FILE *out, const WordSetting &s)
{
    std::fputs(BuiltInValue(s) ? "on" : "off", out);
}
void PrintBuiltIn(FILE *out, const RangeSetting &s)
{
    std::fprintf(out, "`%" PRId32 "`", s.builtIn);
}

} // namespace

void PrintSettingsTable(FILE *out)
{
    std::fputs("| key | meaning | kind | accepted values | built-in value |\n", out);
    std::fputs("|---|---|---|---|---|\n", out);
    for (const Setting &row : SettingsTable()) {
        // Catalog keys print as their built-in names: every shipped catalog keeps them.
        std::fprintf(out, "| `%s`%s | %.*s | ", row.key.text, row.key.translated ? " (catalog text)" : "",
                     static_cast<int>(row.about.size()), row.about.data());
        // The cells must follow the order of the header line: kind, accepted values, built-in
        // value.
        std::visit(
            [out](const auto &kind) {
                std::fprintf(out, "%s | ", KindName(kind));
                PrintAccepted(out, kind);
                std::fputs(" | ", out);
                PrintBuiltIn(out, kind);
            },
            row.kind);
        std::fputs(" |\n", out);
    }
}
