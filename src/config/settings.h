// The settings table: one row per tool type, naming its key, the kind of
// value, the built-in value and the global that keeps it. processToolTypes
// and ResetConfiguration walk it, and the list of settings in docs/using.md
// is printed from it, so a new setting is its kind, one row and its global.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <variant>

#include "config/config.h"

// A key is either a catalog text, copied into its buffer at start-up and so
// translated with the catalog, or a fixed identifier.
struct SettingKey {
    const char *text;
    bool translated;
};
constexpr SettingKey TranslatedKey(const char (&buffer)[kToolKeySize])
{
    return {buffer, true};
}
constexpr SettingKey FixedKey(const char *identifier)
{
    return {identifier, false};
}

// Any text: points into the icon's entry, or to builtIn when the key is
// missing. A null answer (no icon service) keeps the value already there.
struct TextSetting {
    char **value;
    char *builtIn;
};

// A unit number: withoutIcon before any icon is read, withoutKey for an icon
// that lacks the key; only the low 8 bits count.
struct UnitSetting {
    uint8_t *value;
    uint8_t withoutIcon;
    int32_t withoutKey;
};

// A word compared without regard to case: the value is whenSaid when the
// tool type says it, otherwise (any other value, or none) the opposite.
struct WordSetting {
    bool *value;
    const char *word;
    bool whenSaid;
};

// A whole number from low to high; any other value, or none, is builtIn.
struct RangeSetting {
    int32_t *value;
    int32_t low;
    int32_t high;
    int32_t builtIn;
};

using SettingKind = std::variant<TextSetting, UnitSetting, WordSetting, RangeSetting>;

struct Setting {
    SettingKey key;
    SettingKind kind;
    std::string_view about; // what it sets, for the docs (Markdown)
};

// The rows in the order the docs list them.
std::span<const Setting> SettingsTable(void);

// The value a setting has before any icon is read (and after
// ResetConfiguration).
constexpr char *BuiltInValue(const TextSetting &s)
{
    return s.builtIn;
}
constexpr uint8_t BuiltInValue(const UnitSetting &s)
{
    return s.withoutIcon;
}
constexpr bool BuiltInValue(const WordSetting &s)
{
    return !s.whenSaid;
}
constexpr int32_t BuiltInValue(const RangeSetting &s)
{
    return s.builtIn;
}

// Writes the table as the Markdown table of docs/using.md. Translated keys
// are printed as their buffers hold them, so SetupCatalog runs first.
void PrintSettingsTable(FILE *out);
