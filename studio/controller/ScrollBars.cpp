/*
 * Counts the lines of a text and measures their widths to decide which scroll bars an edit needs.
 */
#include "controller/ScrollBars.h"

namespace quintar::controller {

ScrollBarNeed ScrollBarsNeeded(std::string_view text, int clientWidth, int clientHeight, int lineHeight,
                               const std::function<int(std::string_view line)>& width) {
    ScrollBarNeed need;
    int lines = 0;
    if (lineHeight > 0) {
        int widest = 0;
        size_t start = 0;
        while (true) {
            const size_t end = text.find('\n', start);
            std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++lines;
            if (!need.horizontal) {
                // The CR of a CR LF break is dropped here so that it adds no width.
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                if (!line.empty() && width) widest = std::max(widest, width(line));
                if (widest >= clientWidth) need.horizontal = true;
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    // An exact fit also counts: 5 lines of 16 in a height of 80 need the bar.
    need.vertical = lines * lineHeight >= clientHeight;
    return need;
}

} // namespace quintar::controller
