// Arbitrary entry texts through the server's rules and the submitted body.
// Every break names a line of the text (or 0) and its rule's own text, in
// line order; the body is the text less some lines, unchanged when made
// again, and holds no key the rules would call unknown.
#include <cstdint>
#include <string>
#include <string_view>

#include "dbfile/entry_rules.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    int32_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || i + 1 == text.size())
            ++lines;
    int32_t previous = 1;
    bool wholeEntry = false;
    for (const EntryRuleBreak &b : CheckEntryRules(text)) {
        Require(b.line >= 0 && b.line <= lines, "a break on a line the text does not have");
        Require(b.description == EntryRuleMessage(b.rule).text, "a break without its rule's text");
        if (b.line == 0) {
            wholeEntry = true;
        } else {
            Require(!wholeEntry && b.line >= previous, "breaks out of line order");
            previous = b.line;
        }
    }
    const std::string body = EntrySubmitBody(text);
    Require(body.size() <= text.size(), "the body grew");
    Require(EntrySubmitBody(body) == body, "the body changes when made again");
    for (const EntryRuleBreak &b : CheckEntryRules(body))
        Require(b.rule != EntryRule::UnknownKey, "the body keeps an unknown key");
    return 0;
}
