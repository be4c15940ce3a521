#include "core/generator/RtfWriter.h"

#include "core/generator/BoundsCheck.h"
#include "core/generator/CalendarDocument.h"
#include "core/generator/PageSetup.h"
#include "core/generator/RtfSpelling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace tellurim {

void AppendParagraphProperties(std::string& out, const CalendarDocument& document)
{
    out += "\\pard";
    if (const long indent = CalendarDocument::TabStopTwips(document.HangingIndent()); indent != 0) {
        // Wrapped lines start at the indent; the first line starts back at the edge.
        out += "\\li";
        out += std::to_string(indent);
        out += "\\fi";
        out += std::to_string(-indent);
    }
    for (double stop : document.TabStops()) {
        out += "\\tx";
        out += std::to_string(CalendarDocument::TabStopTwips(stop));
    }
    out += ' ';
}

std::string RtfHeader(const CalendarDocument& document, const PageSetup* page)
{
    std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\\uc1\n{\\fonttbl";
    const auto& fonts = document.Fonts();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Plain character set: without the font the letters still show as letters.
        head += "{\\f";
        head += std::to_string(i);
        head += "\\fnil\\fcharset0 ";
        AppendRtfFontName(head, fonts[i]);
        head += ";}";
    }
    head += "}\n";
    if (page) {
        const std::pair<const char*, long> words[] = {
            {"\\paperw", page->paperWidth}, {"\\paperh", page->paperHeight}, {"\\margl", page->marginLeft},
            {"\\margr", page->marginRight}, {"\\margt", page->marginTop},    {"\\margb", page->marginBottom},
        };
        for (const auto& [word, value] : words) {
            head += word;
            head += std::to_string(value);
        }
        if (page->landscape)
            head += "\\landscape";
        head += "\n";
    }
    // The paragraph properties, once: they are the same for every paragraph of the document.
    AppendParagraphProperties(head, document);
    return head;
}

namespace {

// A paragraph that keeps with the next begins with \keepn on top of the properties in force; after it, the properties
// of every paragraph again, unless the next one keeps too.
constexpr std::string_view KeepWords = "\\keepn ";

// The text spelled at a time: what it can become (five bytes a byte) is the room asked for ahead.
constexpr std::size_t PieceBytes = 8 * 1024;

// The RTF's bytes written into the caller's buffer, which grows ahead of them: made long enough for what a text can
// become at most (five bytes a byte) and the eight bytes of a whole-block copy, and cut to what was written at the
// end. Or, streamed, into a room of its own that is handed to the sink whenever it is too full for what comes next.
class Writer
{
public:
    explicit Writer(const RtfBuffer& buffer)
        : buffer_(&buffer)
    { }
    explicit Writer(const RtfSink& sink)
        : sink_(&sink)
    { }
    // Room for `bytes` more bytes; returns where they go.
    char* Room(std::size_t bytes)
    {
        if (length_ < size_ + bytes + sizeof(Spelling::bytes))
            MakeRoom(bytes);
        return data_ + size_;
    }
    // Takes what was written up to `end`, within the room last made.
    void Commit(const char* end)
    {
        ExpectRoom(data_, static_cast<std::size_t>(end - data_), data_ + length_);
        size_ = static_cast<std::size_t>(end - data_);
    }
    void Put(std::string_view words)
    {
        char* const at = Room(words.size());
        std::memcpy(at, words.data(), words.size());
        Commit(at + words.size());
    }
    // Cuts the buffer to what was written, or hands the sink the rest.
    void Finish()
    {
        if (sink_)
            Flush();
        else
            (*buffer_)(size_);
    }

private:
    void MakeRoom(std::size_t bytes)
    {
        // Lengthened a step at a time at least: a buffer may clear every byte it is lengthened by.
        constexpr std::size_t Step = 64 * 1024;
        const std::size_t needed = bytes + sizeof(Spelling::bytes);
        if (sink_) {
            // The room is used again from its start, so the bytes stay where the memory is already the program's.
            Flush();
            if (own_.size() < needed)
                own_.resize(std::max(needed, 2 * Step));
            data_ = own_.data();
            length_ = own_.size();
            return;
        }
        length_ = std::max(size_ + needed, length_ + Step);
        data_ = (*buffer_)(length_);
    }
    void Flush()
    {
        if (size_ != 0)
            (*sink_)(std::string_view(data_, size_));
        size_ = 0;
    }

    const RtfBuffer* buffer_ = nullptr; // the caller's, growing; or
    const RtfSink* sink_ = nullptr; // where the room's bytes go
    std::string own_; // the room of a stream
    char* data_ = nullptr;
    std::size_t length_ = 0; // of the buffer
    std::size_t size_ = 0; // of what was written
};

// Writes the body into `out` run by run, keeping what the RTF written so far has in force: the format, and whether
// \keepn is on.
class BodyWriter
{
public:
    BodyWriter(const CalendarDocument& document, Writer& out)
        : text_(document.Text())
        , runs_(document.Runs())
        , kept_(document.KeptWithNext())
        , out_(out)
        , cut_(kept_.empty() ? SIZE_MAX : kept_.front())
    {
        for (std::size_t font = 0; font < document.Fonts().size(); ++font)
            AppendRtfFontSwitch(fontSwitches_.emplace_back(), font, false, 0.0f);
        AppendParagraphProperties(plain_, document);
    }

    void Write()
    {
        for (std::size_t run = 0; run < runs_.size(); ++run) {
            const std::size_t runEnd = run + 1 < runs_.size() ? runs_[run + 1].begin : text_.size();
            // A run taken whole with the CR before it (a paragraph end's LF) has nothing left to write.
            if (pos_ < runEnd)
                WriteRun(runs_[run], runEnd);
        }
    }

private:
    void WriteRun(const CalendarDocument::Run& run, std::size_t runEnd)
    {
        if (run.size != writtenSize_) {
            std::string words;
            AppendRtfFontSwitch(words, run.font, true, run.size);
            out_.Put(words);
        } else if (run.font != writtenFont_) {
            out_.Put(fontSwitches_[run.font]);
        }
        writtenFont_ = run.font;
        writtenSize_ = run.size;
        Spell(std::min(runEnd, cut_));
        // Where a kept paragraph begins or ends within the run: its words, then the rest of the run.
        while (pos_ >= cut_) {
            WriteParagraphWords();
            Spell(std::min(runEnd, cut_));
        }
    }

    // Spells the text up to `stop`; a CR LF is one paragraph end, its LF taken too when it lies at `stop`.
    void Spell(std::size_t stop)
    {
        if (pos_ >= stop)
            return;
        // In locals: the bytes written might otherwise be this writer's, for the compiler.
        const unsigned char* const text = reinterpret_cast<const unsigned char*>(text_.data());
        const std::size_t size = text_.size();
        std::size_t pos = pos_;
        while (pos < stop) {
            // A piece at a time, so that the room asked for ahead stays small whatever the stretch (a whole month
            // in one format): at most five bytes a byte, and a last character that runs past the piece's end.
            const std::size_t pieceEnd = std::min(stop, pos + PieceBytes);
            char* o = out_.Room(5 * (pieceEnd - pos) + sizeof(Escape::bytes));
            while (pos < pieceEnd) {
                const Spelling& spelling = SpelledBytes[text[pos]];
                if (spelling.length != 0) {
                    // The whole block of eight bytes, of which the spelling's are kept.
                    std::memcpy(o, spelling.bytes, sizeof spelling.bytes);
                    o += spelling.length;
                    ++pos;
                } else if (text[pos] == '\r' && pos + 1 < size && text[pos + 1] == '\n') {
                    // A paragraph end, the most frequent character without a spelling of its own, in one move too.
                    std::memcpy(o, ParagraphEnd.bytes, sizeof ParagraphEnd.bytes);
                    o += ParagraphEnd.length;
                    pos += 2;
                } else {
                    const Escape escape = SpellAlone(text_, pos);
                    std::memcpy(o, escape.bytes, escape.length);
                    o += escape.length;
                    pos = escape.next;
                }
            }
            out_.Commit(o);
        }
        pos_ = pos;
    }

    // At `cut_`: \keepn where a kept paragraph begins, the plain paragraph properties where the last of them ends.
    void WriteParagraphWords()
    {
        const bool nextKeeps = nextKept_ < kept_.size() && kept_[nextKept_] <= pos_;
        if (keeping_ && !nextKeeps) {
            keeping_ = false;
            cut_ = nextKept_ < kept_.size() ? kept_[nextKept_] : SIZE_MAX;
            out_.Put(plain_);
            return;
        }
        if (!keeping_)
            out_.Put(KeepWords);
        keeping_ = true;
        // The kept paragraph ends with its CR LF; a mark within it is its own.
        const std::size_t lineEnd = text_.find("\r\n", pos_);
        cut_ = lineEnd == std::string_view::npos ? SIZE_MAX : lineEnd + 2;
        while (nextKept_ < kept_.size() && kept_[nextKept_] < cut_)
            ++nextKept_;
    }

    const std::string_view text_;
    const std::vector<CalendarDocument::Run>& runs_;
    const std::vector<std::size_t>& kept_;
    std::vector<std::string> fontSwitches_; // by font, at the size in force
    std::string plain_; // the properties of every paragraph
    Writer& out_;
    std::size_t writtenFont_ = SIZE_MAX; // none yet
    float writtenSize_ = -1.0f;
    // The next byte to spell: a paragraph end's LF goes with its CR, which may lie in the run before.
    std::size_t pos_ = 0;
    std::size_t nextKept_ = 0; // the next of kept_ not yet begun
    bool keeping_ = false; // whether \keepn is in force
    // Where the paragraph words change next: where a kept paragraph begins, or, while keeping, where it ends.
    std::size_t cut_;
};

} // namespace

namespace {

void Write(const CalendarDocument& document, const PageSetup* page, Writer& writer)
{
    writer.Put(RtfHeader(document, page));
    BodyWriter(document, writer).Write();
    writer.Put("}");
    writer.Finish();
}

} // namespace

void WriteRtf(const CalendarDocument& document, const PageSetup* page, const RtfBuffer& buffer)
{
    Writer writer(buffer);
    Write(document, page, writer);
}

void StreamRtf(const CalendarDocument& document, const PageSetup* page, const RtfSink& sink)
{
    Writer writer(sink);
    Write(document, page, writer);
}

std::size_t RtfRoom(const CalendarDocument& document)
{
    return document.Text().size() * 3 + 4096;
}

std::string ToRtf(const CalendarDocument& document, const PageSetup* page)
{
    std::string rtf;
    rtf.reserve(RtfRoom(document));
    WriteRtf(document, page, [&rtf](std::size_t size) {
        rtf.resize(size);
        return rtf.data();
    });
    return rtf;
}

} // namespace tellurim
