#include "core/generator/CalendarDocument.h"

#include "core/generator/RtfSpelling.h"
#include "core/generator/RtfWriter.h"
#include "core/generator/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tellurim {

namespace {

// Whether the text is plain ASCII; counts its CRs. Counted in local 32-bit sums over blocks and without
// branches, so that the compiler takes the bytes many at a time.
bool IsAscii(std::string_view s, std::size_t& lineEnds)
{
    constexpr std::size_t Block = std::size_t{1} << 20;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    unsigned char high = 0;
    for (std::size_t start = 0; start < s.size(); start += Block) {
        const std::size_t n = std::min(Block, s.size() - start);
        std::uint32_t crs = 0;
        for (std::size_t i = start; i < start + n; ++i) {
            const unsigned char c = p[i];
            high |= c;
            crs += c == '\r';
        }
        lineEnds += crs;
    }
    return high < 0x80;
}

void Append(std::string& out, std::string_view bytes)
{
    out.append(bytes);
}

void Append(ByteBuffer& out, std::string_view bytes)
{
    out.Append(bytes);
}

template <typename Out> void AppendValidUtf8(Out& out, std::string_view s, std::size_t& lineEnds)
{
    if (IsAscii(s, lineEnds)) {
        Append(out, s);
        return;
    }
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t length = Utf8SequenceLength(s, i, &cp);
        if (length == 0) {
            Append(out, "\xEF\xBF\xBD"); // U+FFFD for each byte that is not part of a sequence
            ++i;
        } else {
            Append(out, s.substr(i, length));
            i += length;
        }
    }
}

} // namespace

CalendarDocument::CalendarDocument()
{
    currentFont_ = FontNumber("Arial");
}

long CalendarDocument::TabStopTwips(double inches)
{
    return std::lround(inches * 1440.0);
}

std::size_t CalendarDocument::FontNumber(const std::string& name)
{
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == name)
            return i;
    fonts_.push_back(name);
    return fonts_.size() - 1;
}

void CalendarDocument::SetTabStops(std::vector<double> inches)
{
    tabStops_ = std::move(inches);
}

void CalendarDocument::SetFontName(const std::string& name)
{
    currentFont_ = FontNumber(name);
}

void CalendarDocument::SetFont(std::size_t number)
{
    if (number < fonts_.size())
        currentFont_ = number;
}

void CalendarDocument::SetFontSize(double points)
{
    currentSize_ = static_cast<float>(points);
}

void CalendarDocument::ClearText()
{
    text_.Clear();
    rtf_.Clear();
    runs_.clear();
    lineEnds_ = 0;
    writtenFont_ = SIZE_MAX;
    writtenSize_ = -1.0f;
    pendingCr_ = false;
}

void CalendarDocument::Reserve(std::size_t textBytes, std::size_t rtfBytes, std::size_t formatChanges)
{
    text_.Reserve(text_.Size() + textBytes + CursorSpare);
    rtf_.Reserve(rtf_.Size() + rtfBytes + CursorSpare);
    runs_.reserve(runs_.size() + formatChanges);
}

void CalendarDocument::StartRun()
{
    if (runs_.empty() || runs_.back().font != currentFont_ || runs_.back().size != currentSize_)
        runs_.emplace_back(text_.Size(), static_cast<std::uint32_t>(currentFont_), currentSize_);
}

void CalendarDocument::WriteFormat()
{
    if (currentFont_ == writtenFont_ && currentSize_ == writtenSize_)
        return;
    std::string words;
    AppendRtfFontSwitch(words, currentFont_, currentSize_ != writtenSize_, currentSize_);
    rtf_.Append(words);
    writtenFont_ = currentFont_;
    writtenSize_ = currentSize_;
}

// Spells text_[start, end) into the RTF body, all of it in the current format: first the CR that ended the text
// before, a paragraph end if this text starts with its LF; then the font switch if text follows; then the text,
// all but a CR at its very end.
void CalendarDocument::SpellFrom(std::size_t start)
{
    const std::string_view text = text_.View();
    std::size_t pos = start;
    if (pendingCr_) {
        const bool paragraphEnd = text[pos] == '\n';
        rtf_.Append(paragraphEnd ? "\\par\n" : "\\'0d");
        pos += paragraphEnd ? 1 : 0;
        pendingCr_ = false;
    }
    if (pos == text.size())
        return;
    WriteFormat();
    pendingCr_ = text.back() == '\r';
    const std::size_t end = text.size() - (pendingCr_ ? 1 : 0);
    constexpr std::size_t Slice = 4096;
    while (pos < end) {
        // A UTF-8 sequence or a CR LF may run three bytes past the slice.
        const std::size_t sliceEnd = std::min(end, pos + Slice);
        rtf_.Commit(SpellRtf(rtf_.Room(RtfRoom(sliceEnd - pos + 3)), text, pos, sliceEnd));
    }
}

void CalendarDocument::AppendText(std::string_view text)
{
    if (text.empty())
        return;
    StartRun();
    const std::size_t start = text_.Size();
    AppendValidUtf8(text_, text, lineEnds_);
    SpellFrom(start);
}

CalendarDocument::Piece CalendarDocument::Spell(std::string_view text)
{
    Piece piece;
    AppendValidUtf8(piece.text, text, piece.lineEnds);
    const std::string& t = piece.text;
    piece.standsAlone = t.empty() || (t.front() != '\n' && t.back() != '\r');
    // Spelled as on its own: a CR at the end, if any, as a lone CR.
    piece.rtf.resize(RtfRoom(t.size()));
    std::size_t pos = 0;
    char* end = SpellRtf(piece.rtf.data(), t, pos, t.size());
    piece.rtf.resize(static_cast<std::size_t>(end - piece.rtf.data()));
    piece.isShort = t.size() <= Piece::ShortText && piece.rtf.size() <= Piece::ShortRtf;
    if (piece.isShort) {
        std::memcpy(piece.shortText, t.data(), t.size());
        std::memcpy(piece.shortRtf, piece.rtf.data(), piece.rtf.size());
    }
    return piece;
}

CalendarDocument::Cursor CalendarDocument::Open(std::size_t textBytes, std::size_t rtfBytes)
{
    // What follows a CR at the end is no LF: the CR stands alone, in the format it was written in.
    if (pendingCr_) {
        rtf_.Append("\\'0d");
        pendingCr_ = false;
    }
    StartRun();
    WriteFormat();
    const std::size_t runs = runs_.size();
    runs_.resize(runs + CursorRuns(rtfBytes));
    char* text = text_.Room(textBytes + CursorSpare);
    return {text, rtf_.Room(rtfBytes + CursorSpare), runs_.data() + runs, text_.Data()};
}

CalendarDocument::FontSwitch CalendarDocument::SwitchTo(std::size_t font) const
{
    FontSwitch to;
    to.run = Run(0, static_cast<std::uint32_t>(font), currentSize_);
    std::string words;
    AppendRtfFontSwitch(words, font, false, currentSize_);
    to.length = static_cast<unsigned char>(std::min(words.size(), sizeof to.bytes));
    std::memcpy(to.bytes, words.data(), to.length);
    return to;
}

void CalendarDocument::Close(Cursor end, std::size_t lineEnds)
{
    text_.Commit(end.text);
    rtf_.Commit(end.rtf);
    runs_.resize(static_cast<std::size_t>(end.runs - runs_.data()));
    lineEnds_ += lineEnds;
    // The format in force is the last run's: Open started one for the format it found.
    currentFont_ = writtenFont_ = runs_.back().font;
}

std::string CalendarDocument::ToRtf() const
{
    return WriteRtf(*this);
}

std::string CalendarDocument::ToRtf(const PageSetup& page) const
{
    return WriteRtf(*this, &page);
}

} // namespace tellurim
