#include "core/generator/PageSetup.h"

#include "core/generator/CalendarDocument.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace tellurim {

namespace {

constexpr long Inch = 1440;
constexpr double DefaultTab = 0.5;

} // namespace

double NextTabStop(const std::vector<double>& stops, double at)
{
    for (double stop : stops)
        if (stop > at)
            return stop;
    return (std::floor(at / DefaultTab) + 1.0) * DefaultTab;
}

double DayLineTailEnd(const std::vector<double>& stops, std::string_view tail,
                      const std::function<double(std::string_view)>& inches)
{
    double at = stops.size() >= 2 ? stops[stops.size() - 2] : 0.0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = tail.find('\t', start);
        at += inches(tail.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return at;
        at = NextTabStop(stops, at);
        start = tab + 1;
    }
}

double WidestDayLine(const CalendarDocument& document, const std::function<double(std::string_view)>& inches)
{
    const std::vector<double>& stops = document.TabStops();
    const std::string_view text = document.Text();
    const char* const data = text.data();
    const std::size_t tabsBefore = stops.empty() ? 0 : stops.size() - 1; // the weekday's field
    // The tails seen, each with where it ends: the few of a calendar (its weekdays, with and without a note)
    // are compared directly, any beyond them found by hash.
    struct Seen
    {
        std::string_view tail;
        double end;
    };
    std::vector<Seen> recent;
    std::unordered_map<std::string_view, double> more;
    constexpr std::size_t RecentKept = 32;
    double widest = 0.0;
    for (std::size_t line = 0; line < text.size();) {
        // One pass over the line: its end, and where the field after its tabsBefore-th tab begins.
        std::size_t tabs = 0;
        std::size_t tail = line;
        std::size_t lineEnd = line;
        for (; lineEnd < text.size(); ++lineEnd) {
            const char c = data[lineEnd];
            if (c == '\t') {
                if (++tabs == tabsBefore)
                    tail = lineEnd + 1;
            } else if (c == '\r' && lineEnd + 1 < text.size() && data[lineEnd + 1] == '\n') {
                break;
            }
        }
        line = lineEnd + 2;
        if (tabs < tabsBefore || tabsBefore == 0)
            continue; // not a day line
        const std::string_view key = text.substr(tail, lineEnd - tail);
        double end = -1.0;
        for (const Seen& seen : recent)
            if (seen.tail == key) {
                end = seen.end;
                break;
            }
        if (end < 0.0) {
            if (recent.size() < RecentKept) {
                end = DayLineTailEnd(stops, key, inches);
                recent.push_back(Seen{key, end});
            } else if (auto found = more.find(key); found != more.end()) {
                end = found->second;
            } else {
                end = more.emplace(key, DayLineTailEnd(stops, key, inches)).first->second;
            }
        }
        widest = std::max(widest, end);
    }
    return widest;
}

PageSetup ChoosePageSetup(Paper paper, double widestLine)
{
    const long shortSide = paper == Paper::Letter ? 12240 : 11906; // 8.5 in; 210 mm
    const long longSide = paper == Paper::Letter ? 15840 : 16838; // 11 in; 297 mm
    const long needed = static_cast<long>(std::ceil(std::min(widestLine, 1000.0) * Inch));
    PageSetup page;
    for (bool landscape : {false, true}) {
        page.landscape = landscape;
        page.paperWidth = landscape ? longSide : shortSide;
        page.paperHeight = landscape ? shortSide : longSide;
        for (long margin = Inch; margin >= Inch / 2; margin -= Inch / 10) {
            page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = margin;
            if (page.paperWidth - 2 * margin >= needed)
                return page;
        }
    }
    return page; // landscape with half-inch margins: the widest the paper offers
}

} // namespace tellurim
