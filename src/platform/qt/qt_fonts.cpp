// Fonts: "<Family> <Style>.font" at a pixel height, looked up in the fonts
// the system really has; a family that Qt would only substitute counts as
// missing, because the program must know when its gadget font is absent.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/qt/qt_private.h"

namespace
{

// Families that stand in for ones that are no longer shipped.
struct Substitute {
    std::string_view family, standIn;
};
constexpr std::array kSubstitutes = {
    Substitute{.family = "Bitstream Vera Sans", .standIn = "DejaVu Sans"},
    Substitute{.family = "Bitstream Vera Sans Mono", .standIn = "DejaVu Sans Mono"},
    Substitute{.family = "Bitstream Vera Serif", .standIn = "DejaVu Serif"},
};

struct ParsedName {
    QString family;
    bool bold = false, italic = false;
};

ParsedName parse(const TextAttr *attr)
{
    ParsedName parsed;
    QString name = twqt::FromText(attr->ta_Name);
    if (name.endsWith(QLatin1String(".font"), Qt::CaseInsensitive))
        name.chop(5);
    // Style words at the end of the name, in any order.
    for (bool again = true; again;) {
        again = false;
        for (const char *word : {" Bold", " Italic", " Oblique"}) {
            const QLatin1String w(word);
            if (name.endsWith(w, Qt::CaseInsensitive)) {
                name.chop(w.size());
                (word[1] == 'B' ? parsed.bold : parsed.italic) = true;
                again = true;
            }
        }
    }
    parsed.family = name.trimmed();
    parsed.bold = parsed.bold || (attr->ta_Style & FSF_BOLD) != 0;
    parsed.italic = parsed.italic || (attr->ta_Style & FSF_ITALIC) != 0;
    return parsed;
}

// Whether the system has the family, asked of the font list: loading a font
// whose family is missing makes Qt ask fontconfig for its fall-backs, about a
// twentieth of the window's start-up.
bool installed(const QString &family)
{
    const QStringList all = QFontDatabase::families();
    return std::any_of(all.begin(), all.end(), [&family](const QString &name) {
        // A family several foundries ship is listed as "Family [Foundry]".
        const qsizetype foundry = name.indexOf(QLatin1String(" ["));
        return QStringView(name)
                   .first(foundry < 0 ? name.size() : foundry)
                   .compare(family, Qt::CaseInsensitive) == 0;
    });
}

bool matches(const QString &family, const ParsedName &parsed, int pixels, QFont *out)
{
    if (!installed(family))
        return false;
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(parsed.bold);
    font.setItalic(parsed.italic);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    *out = font;
    return true;
}

// Module state: lookups of this connection (fontconfig queries are slow).
// Single task.
using CacheKey = std::tuple<std::string, uint16_t, uint8_t>;
struct FontState {
    std::map<CacheKey, std::pair<bool, QFont>> lookups;
};
FontState fonts;

struct OpenFont {
    TextFont font{};
    std::string name;
};

TextFont defaultFont{};
std::string defaultFontName;

} // namespace

namespace twqt
{

bool ResolveFont(const TextAttr *attr, QFont *font)
{
    if (attr == nullptr || attr->ta_Name == nullptr || !Connected())
        return false;
    const CacheKey key{attr->ta_Name, attr->ta_YSize, attr->ta_Style};
    if (auto found = fonts.lookups.find(key); found != fonts.lookups.end()) {
        *font = found->second.second;
        return found->second.first;
    }
    const ParsedName parsed = parse(attr);
    const int pixels = attr->ta_YSize > 0 ? attr->ta_YSize : 8;
    bool ok = false;
    QFont result;
    if (parsed.family.compare(QLatin1String("topaz"), Qt::CaseInsensitive) == 0) {
        // The built-in fall-back font: any monospace face will do.
        result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        result.setStyleHint(QFont::Monospace);
        result.setPixelSize(pixels);
        result.setBold(parsed.bold);
        ok = true;
    } else {
        ok = matches(parsed.family, parsed, pixels, &result);
        for (const Substitute &s : kSubstitutes)
            if (!ok && parsed.family.compare(QLatin1String(s.family.data(), s.family.size()),
                                             Qt::CaseInsensitive) == 0)
                ok = matches(QLatin1String(s.standIn.data(), s.standIn.size()), parsed, pixels, &result);
    }
    fonts.lookups[key] = {ok, result};
    *font = result;
    return ok;
}

QFont FontOr(const TextAttr *attr)
{
    QFont font;
    if (ResolveFont(attr, &font))
        return font;
    return Connected() ? QApplication::font() : QFont();
}

void ForgetFonts()
{
    fonts = FontState{};
}

} // namespace twqt

TextFont *OpenDiskFont(const TextAttr *attr)
{
    QFont qfont;
    if (!twqt::ResolveFont(attr, &qfont))
        return nullptr;
    auto *open = new OpenFont;
    open->name = attr->ta_Name;
    const QFontMetrics metrics(qfont);
    open->font.tf_Name = open->name.c_str();
    open->font.tf_YSize = attr->ta_YSize;
    open->font.tf_XSize = static_cast<uint16_t>(metrics.averageCharWidth());
    open->font.tf_Baseline = static_cast<uint16_t>(metrics.ascent());
    open->font.tf_Style = attr->ta_Style;
    open->font.tf_Flags = attr->ta_Flags;
    open->font.tf_Platform = open;
    return &open->font;
}

void CloseFont(TextFont *font)
{
    if (font != nullptr)
        delete static_cast<OpenFont *>(font->tf_Platform);
}

const TextFont *DefaultTextFont(void)
{
    if (!twqt::Connected()) {
        defaultFont = TextFont{.tf_Name = "topaz.font",
                               .tf_YSize = 8,
                               .tf_XSize = 8,
                               .tf_Baseline = 6,
                               .tf_Style = FS_NORMAL,
                               .tf_Flags = FPF_ROMFONT,
                               .tf_Platform = nullptr};
        return &defaultFont;
    }
    const QFont font = QApplication::font();
    const QFontInfo info(font);
    const QFontMetrics metrics(font);
    defaultFontName = twqt::ToText(info.family()) + (info.bold() ? " Bold.font" : ".font");
    defaultFont.tf_Name = defaultFontName.c_str();
    defaultFont.tf_YSize = static_cast<uint16_t>(info.pixelSize());
    defaultFont.tf_XSize = static_cast<uint16_t>(metrics.averageCharWidth());
    defaultFont.tf_Baseline = static_cast<uint16_t>(metrics.ascent());
    defaultFont.tf_Style = info.bold() ? FSF_BOLD : FS_NORMAL;
    defaultFont.tf_Flags = FPF_DISKFONT | FPF_PROPORTIONAL;
    defaultFont.tf_Platform = nullptr;
    return &defaultFont;
}

int16_t IntuiTextLength(const IntuiText *text)
{
    if (text == nullptr || text->IText == nullptr)
        return 0;
    if (!twqt::Connected())
        return static_cast<int16_t>(8 * std::strlen(text->IText)); // topaz 8
    const QFontMetrics metrics(twqt::FontOr(text->ITextFont));
    return static_cast<int16_t>(metrics.horizontalAdvance(twqt::FromText(text->IText)));
}
