#include "platform/controls/ScrollGeometry.h"

#include <algorithm>

namespace {

bool Shown(TScrollBarRule rule, bool needed)
{
    return rule == TScrollBarRule::Always || (rule == TScrollBarRule::AsNeeded && needed);
}

}  // namespace

TScrollGeometry ArrangeScrollBars(const TRect& client, int thickness, TScrollBarRule vertical,
                                  TScrollBarRule horizontal, const std::function<TScrollNeeds(TSize view)>& needs)
{
    const auto viewFor = [&](bool v, bool h) {
        return TSize{client.Width() - (v ? thickness : 0), client.Height() - (h ? thickness : 0)};
    };
    bool v = vertical == TScrollBarRule::Always;
    bool h = horizontal == TScrollBarRule::Always;
    const bool asked = vertical == TScrollBarRule::AsNeeded || horizontal == TScrollBarRule::AsNeeded;
    // Starting without the bars that may stay away, each round adds what the
    // view left by the last one needs; content that needs more in a smaller
    // view settles within two rounds, the third stops any back and forth.
    for (int round = 0; asked && round < 3; ++round) {
        const TScrollNeeds need = needs(viewFor(v, h));
        const bool nextV = Shown(vertical, need.Vertical);
        const bool nextH = Shown(horizontal, need.Horizontal);
        if (nextV == v && nextH == h) break;
        v = nextV;
        h = nextH;
    }
    TScrollGeometry geometry;
    geometry.Vertical = v;
    geometry.Horizontal = h;
    const TSize view = viewFor(v, h);
    const int width = std::max(0, view.cx);
    const int height = std::max(0, view.cy);
    geometry.View = Bounds(client.Left, client.Top, width, height);
    geometry.VerticalBar = Bounds(client.Left + width, client.Top, thickness, height);
    geometry.HorizontalBar = Bounds(client.Left, client.Top + height, width, thickness);
    return geometry;
}
