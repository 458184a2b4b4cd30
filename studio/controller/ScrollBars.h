// Which scroll bars a multi-line edit needs for its text. GTK's text view shows and hides its bars by
// itself, so the studio's multi-line edits apply this only on toolkits whose edits do not.
#pragma once

#include <functional>
#include <string_view>

namespace quintar::controller {

struct ScrollBarNeed {
    bool horizontal = false;
    bool vertical = false;
};

// Lines are cut at "\n", a "\r" before it is not measured; widths are measured only until the first
// line as wide as the client area or wider. lineHeight 0 stands for a control without a font.
ScrollBarNeed ScrollBarsNeeded(std::string_view text, int clientWidth, int clientHeight, int lineHeight,
                               const std::function<int(std::string_view line)>& width);

} // namespace quintar::controller
