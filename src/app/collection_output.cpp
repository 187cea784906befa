// The listing's forms, written row by row.
#include "app/collection_output.h"

#include <cstdio>

#include "common/utf8_text.h"

namespace
{

// Writes a collection listing as tab-separated lines, CSV or JSON by appending to the caller's
// string. A caller runs AppendListingStart, then AppendListingRow for each row, with first true on
// the first row alone, then AppendListingEnd, with none true if there was no row. Nothing is
// remembered between these calls, so the form and the flags must agree. Rows pass their text
// through the escaping function of their form, except that JSON writes the fields picked by
// Numeric unquoted.
bool Numeric(CollectionField field)
{
    return field == CollectionField::Tracks || field == CollectionField::Revision;
}

} // namespace

void AppendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up need a valid UTF-8 sequence. At length 0 only this one byte is
        // replaced and the scan resumes at the next, so valid text right after a bad byte
        // survives.
        if (c >= 0x80) {
            const size_t length = Utf8SequenceAt(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void AppendCsvField(std::string &out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        // A quote inside is doubled: a"b comes out as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendLineField(std::string &out, std::string_view text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
}

void AppendListingStart(std::string &out, ListingForm form)
{
    if (form == ListingForm::Json) {
        out += '[';
    } else if (form == ListingForm::Csv) {
        bool first = true;
        for (CollectionField field : CollectionFields()) {
            if (!first)
                out += ',';
            first = false;
            // Names come in the same CollectionFields order as the row fields, which keeps header
            // and columns aligned.
            out += CollectionFieldName(field);
        }
        out += "\r\n";
    }
}

void AppendListingRow(std::string &out, ListingForm form, const CollectionRow &row, bool first)
{
    switch (form) {
    case ListingForm::Lines: {
        bool firstField = true;
        for (CollectionField field : CollectionFields()) {
            if (!firstField)
                out += '\t';
            firstField = false;
            AppendLineField(out, CollectionFieldText(row, field));
        }
        out += '\n';
        break;
    }
    case ListingForm::Csv: {
        bool firstField = true;
        for (CollectionField field : CollectionFields()) {
            if (!firstField)
                out += ',';
            firstField = false;
            AppendCsvField(out, CollectionFieldText(row, field));
        }
        out += "\r\n";
        break;
    }
    case ListingForm::Json:
        out += first ? "\n{" : ",\n{";
        for (CollectionField field : CollectionFields()) {
            AppendJsonString(out, CollectionFieldName(field));
            out += ':';
            const std::string text = CollectionFieldText(row, field);
            // The text goes out raw here, so it must already be a valid JSON number; an empty one
            // becomes null, as a bare gap would break the object.
            if (Numeric(field))
                out += text.empty() ? "null" : text;
            else
                AppendJsonString(out, text);
            // The comma is unconditional because the titles array follows the last field.
            out += ',';
        }
        out += "\"titles\":[";
        for (size_t i = 0; i < row.titles.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendJsonString(out, row.titles[i]);
        }
        out += "]}";
        break;
    }
}

void AppendListingEnd(std::string &out, ListingForm form, bool none)
{
    // Without rows the result is [] on one line; otherwise the bracket gets its own line.
    if (form == ListingForm::Json)
        out += none ? "]\n" : "\n]\n";
}
